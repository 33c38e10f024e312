// Window rectangles and coordinate conversions. Windows have no frame of
// their own on the device (the caption is drawn in the screen's caption
// bar), so a window's client area is the whole window.
#include "winbase.h"
#include "wingdi.h"
#include "winuser.h"

#include "user/Window.h"
#include "user/WindowTable.h"

using namespace nimbrel::user;

namespace {

// The screen position of a window's client origin; (0, 0) for null, the screen.
bool Origin(HWND hwnd, POINT& origin)
{
    if (!hwnd) {
        origin = POINT{0, 0};
        return true;
    }
    auto& table = WindowTable::Get();
    const auto window = table.Find(hwnd, true);
    if (!window)
        return false;
    origin = table.ClientOrigin(*window);
    return true;
}

// Moves a point by the client origin of a window (that is not the screen):
// `sign` 1 from client to screen coordinates, -1 back.
BOOL ShiftByOrigin(HWND window, LPPOINT point, int sign)
{
    if (!point) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    Lock lock(UserMutex());
    POINT origin;
    if (!window || !Origin(window, origin)) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    point->x += sign * origin.x;
    point->y += sign * origin.y;
    return TRUE;
}

}  // namespace

BOOL WINAPI GetClientRect(HWND window, LPRECT rect)
{
    if (!rect) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    Lock lock(UserMutex());
    const auto found = WindowTable::Get().Find(window, true);
    if (!found)
        return FALSE;
    *rect = RECT{0, 0, found->Width(), found->Height()};
    return TRUE;
}

BOOL WINAPI GetWindowRect(HWND window, LPRECT rect)
{
    if (!rect) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    Lock lock(UserMutex());
    auto& table = WindowTable::Get();
    const auto found = table.Find(window, true);
    if (!found)
        return FALSE;
    *rect = table.ScreenRect(*found);
    return TRUE;
}

BOOL WINAPI ScreenToClient(HWND window, LPPOINT point)
{
    return ShiftByOrigin(window, point, -1);
}

BOOL WINAPI ClientToScreen(HWND window, LPPOINT point)
{
    return ShiftByOrigin(window, point, 1);
}

int WINAPI MapWindowPoints(HWND from, HWND to, LPPOINT points, UINT count)
{
    Lock lock(UserMutex());
    POINT fromOrigin, toOrigin;
    if (!Origin(from, fromOrigin) || !Origin(to, toOrigin))
        return 0;
    const LONG dx = fromOrigin.x - toOrigin.x;
    const LONG dy = fromOrigin.y - toOrigin.y;
    if (points) {
        for (UINT i = 0; i < count; ++i) {
            points[i].x += dx;
            points[i].y += dy;
        }
    }
    SetLastError(ERROR_SUCCESS);
    return MAKELONG(static_cast<WORD>(dx), static_cast<WORD>(dy));
}
