/*
 * Keeps ids in a vector searched from the front, which preserves the order of adding and suits
 * short lists.
 */
#include "contacts/ContactIdList.h"

#include <algorithm>
#include <new>

HRESULT ContactIdList::Add(DWORD id)
{
    if (id == 0)
        return E_FAIL;
    // With 5 and 7 held, adding 5 gives S_FALSE, which SUCCEEDED still accepts.
    if (Contains(id))
        return S_FALSE;
    try {
        ids_.push_back(id);
    } catch (const std::bad_alloc&) {
        return E_OUTOFMEMORY;
    }
    return S_OK;
}

HRESULT ContactIdList::Remove(DWORD id)
{
    if (id == 0)
        return E_FAIL;
    const auto found = std::find(ids_.begin(), ids_.end(), id);
    if (found == ids_.end())
        return E_FAIL;
    ids_.erase(found);
    return S_OK;
}

bool ContactIdList::Contains(DWORD id) const
{
    return std::find(ids_.begin(), ids_.end(), id) != ids_.end();
}
