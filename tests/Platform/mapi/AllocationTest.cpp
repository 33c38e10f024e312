// MAPI memory: blocks linked with MAPIAllocateMore go with their root, row
// sets with their rows (the leak checker of the test build sees any block
// left behind).
#include <gtest/gtest.h>

#include <cstdint>

#include "cemapi.h"

namespace nimbrel::test {
namespace {

TEST(MapiMemory, LinkedBlocksAreFreedWithTheirRootAndEveryBlockIsZeroed)
{
    void* root = nullptr;
    ASSERT_EQ(MAPIAllocateBuffer(64, &root), S_OK);
    void* linked = nullptr;
    ASSERT_EQ(MAPIAllocateMore(128, root, &linked), S_OK);
    void* second = nullptr;
    // Linking to a linked block links to the same root.
    ASSERT_EQ(MAPIAllocateMore(32, linked, &second), S_OK);
    for (auto* block : {root, linked, second}) {
        EXPECT_EQ(reinterpret_cast<std::uintptr_t>(block) % 16, 0u);
        EXPECT_EQ(static_cast<unsigned char*>(block)[0], 0);
    }
    // Freeing a linked block alone leaves it to its root.
    EXPECT_EQ(MAPIFreeBuffer(linked), 0u);
    EXPECT_EQ(MAPIFreeBuffer(root), 0u);
    EXPECT_EQ(MAPIFreeBuffer(nullptr), 0u);

    EXPECT_EQ(MAPIAllocateBuffer(8, nullptr), MAPI_E_INVALID_PARAMETER);
    EXPECT_EQ(MAPIAllocateMore(8, nullptr, &linked), MAPI_E_INVALID_PARAMETER);
}

TEST(MapiMemory, FreeProwsFreesTheRowsValuesWithTheSet)
{
    void* block = nullptr;
    ASSERT_EQ(MAPIAllocateBuffer(static_cast<ULONG>(CbNewSRowSet(3)), &block), S_OK);
    auto* rows = static_cast<SRowSet*>(block);
    rows->cRows = 3;
    for (ULONG i = 0; i < 3; ++i) {
        void* values = nullptr;
        ASSERT_EQ(MAPIAllocateBuffer(sizeof(SPropValue), &values), S_OK);
        void* text = nullptr;
        ASSERT_EQ(MAPIAllocateMore(16, values, &text), S_OK);
        rows->aRow[i].cValues = 1;
        rows->aRow[i].lpProps = static_cast<SPropValue*>(values);
    }
    FreeProws(rows);
    FreeProws(nullptr);
}

}  // namespace
}  // namespace nimbrel::test
