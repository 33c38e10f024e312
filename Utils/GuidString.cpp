// CreateGuidString: a new GUID in the braced form that names registry keys.
#include "Exports.h"

#include <algorithm>

namespace {

// "{" 8-4-4-4-12 hexadecimal digits "}" and the terminator.
constexpr UINT GuidStringCapacity = 39;

}  // namespace

HRESULT WINAPI CreateGuidString(LPWSTR buffer, UINT capacity)
{
    GUID guid{};
    if (const HRESULT result = CoCreateGuid(&guid); FAILED(result))
        return result;
    // StringFromGUID2 takes an int; a capacity beyond the text's own would
    // only be turned negative on the way, so it is passed as just enough.
    const int usable = static_cast<int>(std::min(capacity, GuidStringCapacity));
    if (!buffer || StringFromGUID2(guid, buffer, usable) == 0)
        return E_OUTOFMEMORY;
    return S_OK;
}
