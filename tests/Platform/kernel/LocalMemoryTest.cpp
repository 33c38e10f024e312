/*
 * Checks the LocalAlloc family: zeroed blocks and their sizes, pointers it did not hand out, and
 * when a block may change its address.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstring>

#include "windows.h"

namespace {

TEST(LocalMemory, LptrZeroesAndKnowsItsSize)
{
    auto* block = static_cast<unsigned char*>(static_cast<void*>(LocalAlloc(LPTR, 64)));
    ASSERT_NE(block, nullptr);
    for (int i = 0; i < 64; ++i)
        EXPECT_EQ(block[i], 0) << i;
    EXPECT_EQ(LocalSize(reinterpret_cast<HLOCAL>(block)), 64u);
    // LocalFree returns null on success and the handle itself on failure.
    EXPECT_EQ(LocalFree(reinterpret_cast<HLOCAL>(block)), nullptr);
}

TEST(LocalMemory, ForeignPointerIsRefused)
{
    // A pointer into a buffer of our own, with readable bytes before it.
    alignas(16) std::array<unsigned char, 64> foreign{};
    auto* pointer = reinterpret_cast<HLOCAL>(foreign.data() + 32);
    SetLastError(0);
    EXPECT_EQ(LocalFree(pointer), pointer);
    EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_HANDLE));
    EXPECT_EQ(LocalSize(pointer), 0u);
    EXPECT_EQ(LocalReAlloc(pointer, 8, LMEM_MOVEABLE), nullptr);
    EXPECT_EQ(LocalFree(nullptr), nullptr);
}

TEST(LocalMemory, ReAllocMovesOnlyWhenAllowed)
{
    HLOCAL block = LocalAlloc(LMEM_FIXED, 8);
    ASSERT_NE(block, nullptr);
    std::memcpy(block, "abcdefgh", 8);

    // Without LMEM_MOVEABLE a block shrinks in place and cannot grow.
    EXPECT_EQ(LocalReAlloc(block, 4, LMEM_FIXED), block);
    EXPECT_EQ(LocalSize(block), 4u);
    // A refused growth must leave the block usable at its old size, since the next step goes on
    // with it.
    EXPECT_EQ(LocalReAlloc(block, 16, LMEM_FIXED), nullptr);
    EXPECT_EQ(LocalSize(block), 4u);

    // Growing from 4 to 12 bytes must zero bytes 4 to 7 too, although they held "efgh" before the
    // shrink.
    HLOCAL grown = LocalReAlloc(block, 12, LMEM_MOVEABLE | LMEM_ZEROINIT);
    ASSERT_NE(grown, nullptr);
    EXPECT_EQ(LocalSize(grown), 12u);
    EXPECT_EQ(std::memcmp(grown, "abcd\0\0\0\0\0\0\0\0", 12), 0);
    LocalFree(grown);
}

}  // namespace
