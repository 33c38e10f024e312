// The messaging API's memory. Every block starts with a header: a mark that
// tells our blocks from anything else, and the chain of blocks that
// MAPIAllocateMore linked to it, which MAPIFreeBuffer frees together with it.
#include "mapix.h"
#include "mapiutil.h"

#include <cstdlib>
#include <cstring>
#include <mutex>

namespace {

constexpr std::uint64_t RootMark = 0x4E4D4150494D454DULL;   // a block from MAPIAllocateBuffer
constexpr std::uint64_t LinkedMark = 0x4E4D41504C4E4B44ULL; // a block linked to a root
constexpr std::uint64_t FreedMark = 0x4E4D415046524545ULL;

struct alignas(16) BlockHeader {
    std::uint64_t mark;
    BlockHeader* root;       // the root of a linked block; null for a root
    BlockHeader* nextLinked; // the next block linked to the same root
    std::uint64_t padding;
};
static_assert(sizeof(BlockHeader) % 16 == 0);

// Linking is rare and short; one lock keeps two threads that link to the
// same root from losing a block.
std::mutex linkMutex;

BlockHeader* HeaderOf(void* block)
{
    return reinterpret_cast<BlockHeader*>(static_cast<char*>(block) - sizeof(BlockHeader));
}

void* NewBlock(ULONG size, std::uint64_t mark, BlockHeader* root)
{
    void* memory = std::calloc(1, sizeof(BlockHeader) + static_cast<std::size_t>(size));
    if (!memory)
        return nullptr;
    auto* header = static_cast<BlockHeader*>(memory);
    header->mark = mark;
    header->root = root;
    return static_cast<char*>(memory) + sizeof(BlockHeader);
}

}  // namespace

SCODE MAPIAllocateBuffer(ULONG cbSize, LPVOID* lppBuffer)
{
    if (!lppBuffer)
        return MAPI_E_INVALID_PARAMETER;
    *lppBuffer = NewBlock(cbSize, RootMark, nullptr);
    return *lppBuffer ? S_OK : MAPI_E_NOT_ENOUGH_MEMORY;
}

SCODE MAPIAllocateMore(ULONG cbSize, LPVOID lpObject, LPVOID* lppBuffer)
{
    if (!lppBuffer)
        return MAPI_E_INVALID_PARAMETER;
    *lppBuffer = nullptr;
    if (!lpObject)
        return MAPI_E_INVALID_PARAMETER;
    BlockHeader* object = HeaderOf(lpObject);
    if (object->mark != RootMark && object->mark != LinkedMark)
        return MAPI_E_INVALID_PARAMETER;
    // A block linked to a linked block belongs to the same root.
    BlockHeader* root = object->mark == RootMark ? object : object->root;
    void* block = NewBlock(cbSize, LinkedMark, root);
    if (!block)
        return MAPI_E_NOT_ENOUGH_MEMORY;
    std::lock_guard lock(linkMutex);
    BlockHeader* header = HeaderOf(block);
    header->nextLinked = root->nextLinked;
    root->nextLinked = header;
    *lppBuffer = block;
    return S_OK;
}

ULONG MAPIFreeBuffer(LPVOID lpBuffer)
{
    if (!lpBuffer)
        return S_OK;
    BlockHeader* header = HeaderOf(lpBuffer);
    // A linked block goes with its root; anything else is not ours to free.
    if (header->mark == LinkedMark)
        return S_OK;
    if (header->mark != RootMark)
        return static_cast<ULONG>(MAPI_E_INVALID_PARAMETER);
    BlockHeader* linked = header->nextLinked;
    while (linked) {
        BlockHeader* next = linked->nextLinked;
        linked->mark = FreedMark;
        std::free(linked);
        linked = next;
    }
    header->mark = FreedMark;
    std::free(header);
    return S_OK;
}

void FreeProws(LPSRowSet lpRows)
{
    if (!lpRows)
        return;
    for (ULONG i = 0; i < lpRows->cRows; ++i)
        MAPIFreeBuffer(lpRows->aRow[i].lpProps);
    MAPIFreeBuffer(lpRows);
}

void FreePadrlist(LPADRLIST lpAdrlist)
{
    if (!lpAdrlist)
        return;
    for (ULONG i = 0; i < lpAdrlist->cEntries; ++i)
        MAPIFreeBuffer(lpAdrlist->aEntries[i].rgPropVals);
    MAPIFreeBuffer(lpAdrlist);
}

LPSPropValue PpropFindProp(LPSPropValue lpPropArray, ULONG cValues, ULONG ulPropTag)
{
    if (!lpPropArray)
        return nullptr;
    const bool anyType = PROP_TYPE(ulPropTag) == PT_UNSPECIFIED;
    for (ULONG i = 0; i < cValues; ++i) {
        const ULONG tag = lpPropArray[i].ulPropTag;
        if (tag == ulPropTag || (anyType && PROP_ID(tag) == PROP_ID(ulPropTag)))
            return &lpPropArray[i];
    }
    return nullptr;
}
