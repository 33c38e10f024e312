// SHInitDialog, the activation helpers and the Back key hand-over.
#include "aygshell.h"

#include "display/Screen.h"
#include "shell/BackKey.h"
#include "user/ApiGuard.h"

using namespace nimbrel;

namespace {

// The screen less the caption bar and, unless the window goes under it, the
// soft-key bar; in the coordinates the window is placed in.
RECT FullScreenArea(HWND hwnd, DWORD flags)
{
    const display::FrameLayout& layout = display::Layout();
    RECT area = layout.client;
    if (flags & SHIDIF_FULLSCREENNOMENUBAR)
        area.bottom = layout.screen.bottom;
    if (GetWindowLongW(hwnd, GWL_STYLE) & WS_CHILD)
        MapWindowPoints(nullptr, GetParent(hwnd), reinterpret_cast<POINT*>(&area), 2);
    return area;
}

// The window gets WM_SIZE for its full-screen size even when it had that
// size already: windows lay out their controls there.
void SizeToFullScreen(HWND hwnd, DWORD flags)
{
    const RECT area = FullScreenArea(hwnd, flags);
    RECT before{};
    GetWindowRect(hwnd, &before);
    SetWindowPos(hwnd, nullptr, area.left, area.top, area.right - area.left, area.bottom - area.top,
        SWP_NOZORDER | SWP_NOACTIVATE);
    const bool resized = before.right - before.left != area.right - area.left ||
                         before.bottom - before.top != area.bottom - area.top;
    if (resized)
        return;
    RECT client{};
    GetClientRect(hwnd, &client);
    SendMessageW(hwnd, WM_SIZE, SIZE_RESTORED, MAKELPARAM(client.right - client.left, client.bottom - client.top));
}

bool MakeEmptyMenuBar(HWND hwnd)
{
    SHMENUBARINFO info{};
    info.cbSize = sizeof info;
    info.hwndParent = hwnd;
    info.dwFlags = SHCMBF_EMPTYBAR;
    return SHCreateMenuBar(&info) != FALSE;
}

bool IsActivationRecord(const SHACTIVATEINFO* info)
{
    return info && info->cbSize == sizeof(SHACTIVATEINFO);
}

}  // namespace

BOOL WINAPI SHInitDialog(PSHINITDLGINFO info)
{
    return user::Guarded<BOOL>(FALSE, [&]() -> BOOL {
        if (!info) {
            SetLastError(ERROR_INVALID_PARAMETER);
            return FALSE;
        }
        if (!IsWindow(info->hDlg)) {
            SetLastError(ERROR_INVALID_WINDOW_HANDLE);
            return FALSE;
        }
        if (!(info->dwMask & SHIDIM_FLAGS))
            return TRUE;
        // No Done button (the soft keys are the buttons) and no input panel
        // on the phone: SHIDIF_DONEBUTTON and SHIDIF_SIPDOWN change nothing.
        const DWORD flags = info->dwFlags;
        if (flags & (SHIDIF_SIZEDLG | SHIDIF_SIZEDLGFULLSCREEN | SHIDIF_FULLSCREENNOMENUBAR))
            SizeToFullScreen(info->hDlg, flags);
        if ((flags & SHIDIF_EMPTYMENU) && !MakeEmptyMenuBar(info->hDlg))
            return FALSE;
        return TRUE;
    });
}

// The phone has no input panel to raise or lower, so activation only keeps
// the record: whether the window is active and which control had the focus
// when it was deactivated.
BOOL WINAPI SHHandleWMActivate(HWND hwnd, WPARAM wParam, LPARAM lParam, SHACTIVATEINFO* psai, DWORD dwFlags)
{
    (void)lParam;
    (void)dwFlags;
    return user::Guarded<BOOL>(FALSE, [&]() -> BOOL {
        if (!IsActivationRecord(psai)) {
            SetLastError(ERROR_INVALID_PARAMETER);
            return FALSE;
        }
        if (!IsWindow(hwnd)) {
            SetLastError(ERROR_INVALID_WINDOW_HANDLE);
            return FALSE;
        }
        const bool active = LOWORD(wParam) != WA_INACTIVE;
        if (!active) {
            const HWND focus = GetFocus();
            if (focus && IsChild(hwnd, focus))
                psai->hwndLastFocus = focus;
            psai->fSipOnDeactivation = 0;
        }
        psai->fActive = active ? 1 : 0;
        psai->fSipUp = 0;
        return TRUE;
    });
}

BOOL WINAPI SHHandleWMSettingChange(HWND hwnd, WPARAM wParam, LPARAM lParam, SHACTIVATEINFO* psai)
{
    (void)wParam;
    (void)lParam;
    return user::Guarded<BOOL>(FALSE, [&]() -> BOOL {
        if (!IsActivationRecord(psai)) {
            SetLastError(ERROR_INVALID_PARAMETER);
            return FALSE;
        }
        if (!IsWindow(hwnd)) {
            SetLastError(ERROR_INVALID_WINDOW_HANDLE);
            return FALSE;
        }
        // The input panel's settings are the only ones a dialog is resized
        // for, and the phone has none.
        return TRUE;
    });
}

BOOL WINAPI SHInitExtraControls(void)
{
    return user::Guarded<BOOL>(FALSE, []() -> BOOL {
        // The input-panel preference control has nothing to do or to draw
        // on the phone, which has no input panel; templates that hold it
        // still load.
        WNDCLASSW windowClass{};
        windowClass.lpfnWndProc = DefWindowProcW;
        windowClass.lpszClassName = WC_SIPPREF;
        if (RegisterClassW(&windowClass) == 0 && GetLastError() != ERROR_CLASS_ALREADY_EXISTS)
            return FALSE;
        return TRUE;
    });
}

void WINAPI SHSendBackToFocusWindow(UINT uMsg, WPARAM wp, LPARAM lp)
{
    user::GuardedVoid([&] { shell::SendBackToFocus(uMsg, wp, lp, nullptr); });
}
