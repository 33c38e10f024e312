// Two operations on folders of the message store: the number of messages in
// one, and emptying up to two with the platform's progress display.
#include "Exports.h"

#include <memory>

#include "cemapi.h"

#include "WaitCursor.h"

namespace {

struct MapiBufferFree {
    void operator()(void* buffer) const { MAPIFreeBuffer(buffer); }
};

HRESULT EmptyWithProgress(HWND owner, IMAPIFolder* folder)
{
    if (!folder)
        return E_INVALIDARG;
    return folder->EmptyFolder(reinterpret_cast<ULONG_PTR>(owner), nullptr, FOLDER_DIALOG);
}

}  // namespace

HRESULT WINAPI GetContentCount(IMAPIFolder* folder, ULONG* count)
{
    if (!count)
        return E_INVALIDARG;
    *count = 0;
    if (!folder)
        return E_INVALIDARG;
    SizedSPropTagArray(1, tags) = {1, {PR_CONTENT_COUNT}};
    ULONG valueCount = 0;
    LPSPropValue values = nullptr;
    const HRESULT result = folder->GetProps(reinterpret_cast<LPSPropTagArray>(&tags), 0, &valueCount, &values);
    const std::unique_ptr<SPropValue, MapiBufferFree> owned(values);
    // A folder that cannot tell its count answers with an error value under
    // the same property id, and a warning: the count stays 0 then.
    if (SUCCEEDED(result) && owned && valueCount >= 1 && owned.get()[0].ulPropTag == PR_CONTENT_COUNT)
        *count = owned.get()[0].Value.ul;
    return result;
}

HRESULT WINAPI EmptyFolders(HWND owner, BOOL emptyFirst, IMAPIFolder* first, BOOL emptySecond, IMAPIFolder* second)
{
    WaitCursor waiting;
    HRESULT result = S_OK;
    if (emptyFirst) {
        result = EmptyWithProgress(owner, first);
        if (FAILED(result))
            return result;
    }
    if (emptySecond)
        result = EmptyWithProgress(owner, second);
    return result;
}
