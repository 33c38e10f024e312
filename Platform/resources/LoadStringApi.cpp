// LoadStringW: a copy of the string, or, with no buffer size, a pointer to
// the stored text, which the resource compiler keeps zero-terminated.
#include <algorithm>
#include <cstring>

#include "resources/ApiGuard.h"
#include "resources/ModuleResourceFile.h"
#include "resources/StringResource.h"
#include "windows.h"

namespace {

using nimbrel::resources::Guarded;

int LoadStringFrom(HINSTANCE instance, UINT id, LPWSTR buffer, int bufferMax)
{
    if (!buffer || bufferMax < 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    const auto missing = [&](DWORD error) {
        SetLastError(error);
        if (bufferMax > 0) {
            buffer[0] = 0;
            return 0;
        }
        const WCHAR* none = nullptr;
        std::memcpy(buffer, &none, sizeof none);
        return 0;
    };
    const auto file = nimbrel::resources::ModuleResourceFile(instance);
    if (!file)
        return missing(GetLastError());
    const auto text = nimbrel::resources::StoredString(*file, id);
    if (!text)
        return missing(ERROR_RESOURCE_NAME_NOT_FOUND);
    if (bufferMax == 0) {
        // The caller's buffer is really a pointer-sized slot.
        const WCHAR* stored = text->data();
        std::memcpy(buffer, &stored, sizeof stored);
        return static_cast<int>(text->size());
    }
    const std::size_t copied = std::min<std::size_t>(text->size(), static_cast<std::size_t>(bufferMax) - 1);
    std::copy_n(text->data(), copied, buffer);
    buffer[copied] = 0;
    return static_cast<int>(copied);
}

}  // namespace

int WINAPI LoadStringW(HINSTANCE instance, UINT id, LPWSTR buffer, int bufferMax)
{
    return Guarded<int>(0, [&] { return LoadStringFrom(instance, id, buffer, bufferMax); });
}
