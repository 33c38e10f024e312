// LoadImageW and LoadIconW for icons: the group's nearest image, scaled to
// the asked size, made into an icon by gdi.
#include "gdi/Surface.h"
#include "resources/ApiGuard.h"
#include "resources/IconImage.h"
#include "resources/ModuleResourceFile.h"
#include "windows.h"

namespace {

using nimbrel::resources::Guarded;

// Asked sizes beyond this are refused rather than allocated.
constexpr int kMaxAskedSize = 1024;

HICON LoadIconImage(HINSTANCE instance, LPCWSTR name, int cx, int cy, UINT flags)
{
    using namespace nimbrel::resources;
    // Zero passes, since it means that no size was asked for.
    if (cx < 0 || cy < 0 || cx > kMaxAskedSize || cy > kMaxAskedSize) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    // The platform's own icons (a null instance) are not provided.
    if (!instance) {
        // This has to come before ModuleResourceFile, which takes a null module to mean the
        // running program.
        SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
        return nullptr;
    }
    const auto key = KeyFromName(name);
    if (!key) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    // A failure in here has already set the last error.
    const auto file = ModuleResourceFile(instance);
    if (!file)
        return nullptr;
    // LoadIconPixels gives nothing both for a missing group and for damaged data; looking the
    // group up first lets the two report different errors.
    if (!file->Find(ResourceKey::Number(kTypeGroupIcon), *key)) {
        SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
        return nullptr;
    }
    const int defaultWidth = GetSystemMetrics(SM_CXICON);
    const int defaultHeight = GetSystemMetrics(SM_CYICON);
    // Without this flag a 0 stays 0 and that axis takes the chosen image's own size. With it, 0 by
    // 48 becomes the default width by 48.
    if (flags & LR_DEFAULTSIZE) {
        cx = cx ? cx : defaultWidth;
        cy = cy ? cy : defaultHeight;
    }
    const auto pixels = LoadIconPixels(*file, *key, cx, cy, defaultWidth);
    if (!pixels) {
        SetLastError(ERROR_INVALID_DATA);
        return nullptr;
    }
    HICON icon = nimbrel::gdi::CreateIconFromPixels(pixels->width, pixels->height, pixels->argb.data());
    if (!icon)
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return icon;
}

}  // namespace

HANDLE WINAPI LoadImageW(HINSTANCE instance, LPCWSTR name, UINT type, int cx, int cy, UINT flags)
{
    // Other image types and images read from a file are turned away before any resource is looked
    // up.
    if (type != IMAGE_ICON || (flags & LR_LOADFROMFILE)) {
        SetLastError(ERROR_NOT_SUPPORTED);
        return nullptr;
    }
    return Guarded<HANDLE>(nullptr, [&] { return LoadIconImage(instance, name, cx, cy, flags); });
}

HICON WINAPI LoadIconW(HINSTANCE instance, LPCWSTR name)
{
    // Asking for 0 by 0 with LR_DEFAULTSIZE gives the system icon size on both axes.
    return Guarded<HICON>(nullptr, [&] { return LoadIconImage(instance, name, 0, 0, LR_DEFAULTSIZE | LR_SHARED); });
}
