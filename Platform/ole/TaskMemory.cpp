// Task memory: the heap that COM callers and callees share for blocks that
// change hands (CoTaskMemFree frees what another party allocated).
#include "objbase.h"

#include <cstdlib>

LPVOID CoTaskMemAlloc(SIZE_T bytes)
{
    return std::malloc(bytes ? bytes : 1);
}

void CoTaskMemFree(LPVOID memory)
{
    std::free(memory);
}
