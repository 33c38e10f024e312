// LocalAlloc and friends: heap blocks with their size kept in a header, so
// LocalSize and LocalReAlloc work and LocalFree can refuse what it did not
// hand out.
#include "winbase.h"

#include <cstdlib>
#include <cstring>
#include <new>

namespace {

constexpr std::uint64_t BlockMagic = 0x4E494D424C4F434BULL;  // "NIMBLOCK"

struct alignas(16) BlockHeader {
    std::uint64_t magic;
    std::size_t size;
};

BlockHeader* HeaderOf(HLOCAL memory)
{
    if (!memory)
        return nullptr;
    auto* header = reinterpret_cast<BlockHeader*>(reinterpret_cast<char*>(memory) - sizeof(BlockHeader));
    return header->magic == BlockMagic ? header : nullptr;
}

}  // namespace

HLOCAL WINAPI LocalAlloc(UINT flags, SIZE_T bytes)
{
    if (flags & ~(LMEM_FIXED | LMEM_ZEROINIT)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    if (bytes > (SIZE_T(1) << 40)) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }
    auto* header = static_cast<BlockHeader*>(std::malloc(sizeof(BlockHeader) + (bytes ? bytes : 1)));
    if (!header) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }
    header->magic = BlockMagic;
    header->size = bytes;
    char* data = reinterpret_cast<char*>(header + 1);
    if (flags & LMEM_ZEROINIT)
        std::memset(data, 0, bytes);
    return reinterpret_cast<HLOCAL>(data);
}

HLOCAL WINAPI LocalReAlloc(HLOCAL memory, SIZE_T bytes, UINT flags)
{
    BlockHeader* header = HeaderOf(memory);
    if (!header) {
        SetLastError(ERROR_INVALID_HANDLE);
        return nullptr;
    }
    // Without LMEM_MOVEABLE the block must stay where it is: callers keep
    // using the pointer they had, so it can only shrink in place.
    if (!(flags & LMEM_MOVEABLE)) {
        if (bytes > header->size) {
            SetLastError(ERROR_NOT_ENOUGH_MEMORY);
            return nullptr;
        }
        header->size = bytes;
        return memory;
    }
    HLOCAL fresh = LocalAlloc(flags & LMEM_ZEROINIT, bytes);
    if (!fresh)
        return nullptr;
    std::memcpy(fresh, memory, header->size < bytes ? header->size : bytes);
    LocalFree(memory);
    return fresh;
}

HLOCAL WINAPI LocalFree(HLOCAL memory)
{
    if (!memory)
        return nullptr;
    BlockHeader* header = HeaderOf(memory);
    if (!header) {
        SetLastError(ERROR_INVALID_HANDLE);
        return memory;
    }
    header->magic = 0;
    std::free(header);
    return nullptr;
}

SIZE_T WINAPI LocalSize(HLOCAL memory)
{
    BlockHeader* header = HeaderOf(memory);
    if (!header) {
        SetLastError(ERROR_INVALID_HANDLE);
        return 0;
    }
    return header->size;
}
