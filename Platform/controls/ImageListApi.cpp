// The image list functions of the platform API.
#include <memory>

#include "winbase.h"
#include "wingdi.h"
#include "winnls.h"
#include "winuser.h"
#include "commctrl.h"

#include "controls/ImageList.h"
#include "user/ApiGuard.h"

using nimbrel::controls::ImageList;
using nimbrel::controls::WithImageList;
using nimbrel::user::Guarded;

// A side of 1024 is still accepted, 1025 is not. The initial and grow counts are only checked for
// being negative: the list starts empty and its vector grows as images are added.
HIMAGELIST WINAPI ImageList_Create(int cx, int cy, UINT, int initial, int grow)
{
    return Guarded<HIMAGELIST>(nullptr, [&]() -> HIMAGELIST {
        // Sizes too large to hold in memory are refused like a missing size.
        if (cx <= 0 || cy <= 0 || cx > 1024 || cy > 1024 || initial < 0 || grow < 0) {
            SetLastError(ERROR_INVALID_PARAMETER);
            return nullptr;
        }
        return nimbrel::controls::AddImageList(std::make_unique<ImageList>(cx, cy));
    });
}

// Destroying the same handle twice gives FALSE the second time, as its number is not used again
// for another list.
BOOL WINAPI ImageList_Destroy(HIMAGELIST list)
{
    return Guarded<BOOL>(FALSE, [&] { return nimbrel::controls::DestroyImageList(list) ? TRUE : FALSE; });
}

// A count of 0 can mean an empty list or a handle that names none.
int WINAPI ImageList_GetImageCount(HIMAGELIST list)
{
    return Guarded<int>(0, [&] {
        int count = 0;
        WithImageList(list, [&](ImageList& images) { count = images.Count(); });
        return count;
    });
}

// The result starts as the failure value, which stands when the handle is not live and the lambda
// never runs. The other functions here rely on the same pattern.
int WINAPI ImageList_ReplaceIcon(HIMAGELIST list, int index, HICON icon)
{
    return Guarded<int>(-1, [&] {
        int result = -1;
        WithImageList(list, [&](ImageList& images) { result = images.Replace(index, icon); });
        return result;
    });
}

BOOL WINAPI ImageList_Remove(HIMAGELIST list, int index)
{
    return Guarded<BOOL>(FALSE, [&] {
        bool removed = false;
        WithImageList(list, [&](ImageList& images) { removed = images.Remove(index); });
        return removed ? TRUE : FALSE;
    });
}

// Drawing happens inside the callback, so another thread cannot destroy the list and its icons
// halfway through.
BOOL WINAPI ImageList_Draw(HIMAGELIST list, int index, HDC dc, int x, int y, UINT style)
{
    return Guarded<BOOL>(FALSE, [&] {
        bool drawn = false;
        WithImageList(list, [&](ImageList& images) { drawn = images.Draw(index, dc, x, y, style); });
        return drawn ? TRUE : FALSE;
    });
}

BOOL WINAPI ImageList_GetIconSize(HIMAGELIST list, int* cx, int* cy)
{
    return Guarded<BOOL>(FALSE, [&] {
        // Both pointers are needed, even if the caller wants one size. With a dead handle neither
        // is written.
        if (!cx || !cy)
            return FALSE;
        return WithImageList(list, [&](ImageList& images) {
            *cx = images.Width();
            *cy = images.Height();
        }) ? TRUE : FALSE;
    });
}

// Only the stored colour changes; the images are untouched, and the new background shows at the
// next draw. The old colour is read in the same callback that sets the new one, so both belong to
// the same live list.
COLORREF WINAPI ImageList_SetBkColor(HIMAGELIST list, COLORREF color)
{
    return Guarded<COLORREF>(CLR_NONE, [&] {
        COLORREF previous = CLR_NONE;
        WithImageList(list, [&](ImageList& images) {
            previous = images.background;
            images.background = color;
        });
        return previous;
    });
}

// CLR_NONE is returned both for a list without a background and for a handle that is not live.
COLORREF WINAPI ImageList_GetBkColor(HIMAGELIST list)
{
    return Guarded<COLORREF>(CLR_NONE, [&] {
        COLORREF color = CLR_NONE;
        WithImageList(list, [&](ImageList& images) { color = images.background; });
        return color;
    });
}

// The icon is a copy owned by the caller, so it stays valid after the list is destroyed. Null
// means a bad handle, an index out of range or a failed copy.
HICON WINAPI ImageList_GetIcon(HIMAGELIST list, int index, UINT)
{
    return Guarded<HICON>(nullptr, [&] {
        HICON icon = nullptr;
        WithImageList(list, [&](ImageList& images) { icon = images.MakeIcon(index); });
        return icon;
    });
}
