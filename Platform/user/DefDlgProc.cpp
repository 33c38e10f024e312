// The dialog window's procedure: it asks the dialog procedure first, whose
// BOOL answer decides whether the default handling runs; for the messages
// that return a value the value is DWL_MSGRESULT.
#include "winbase.h"
#include "wingdi.h"
#include "winuser.h"

#include "user/ApiGuard.h"
#include "user/DialogState.h"
#include "user/UserLock.h"
#include "user/Window.h"
#include "user/WindowTable.h"

using namespace nimbrel::user;

namespace {

// The dialog procedure's own answer is the result of these messages.
bool AnswersDirectly(UINT message)
{
    switch (message) {
    case WM_CTLCOLORMSGBOX:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORDLG:
    case WM_CTLCOLORSCROLLBAR:
    case WM_CTLCOLORSTATIC:
    case WM_COMPAREITEM:
    case WM_VKEYTOITEM:
    case WM_CHARTOITEM:
    case WM_QUERYDRAGICON:
    case WM_INITDIALOG:
        return true;
    default:
        return false;
    }
}

bool IsControlColor(UINT message)
{
    return message >= WM_CTLCOLORMSGBOX && message <= WM_CTLCOLORSTATIC;
}

int BackgroundOf(UINT message)
{
    switch (message) {
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX: return COLOR_WINDOW;
    case WM_CTLCOLORSCROLLBAR: return COLOR_SCROLLBAR;
    default: return COLOR_STATIC;
    }
}

struct DialogCall {
    DLGPROC proc = nullptr;
    bool found = false;
};

DialogCall Prepare(HWND dialog)
{
    Lock lock(UserMutex());
    const auto window = WindowTable::Get().Find(dialog);
    if (!window || !window->dialog)
        return {};
    window->dialog->msgResult = 0;
    return DialogCall{window->dialog->proc, true};
}

LRESULT MessageResult(HWND dialog)
{
    Lock lock(UserMutex());
    const auto window = WindowTable::Get().Find(dialog);
    return window && window->dialog ? window->dialog->msgResult : 0;
}

// The control that had the focus, or the first one that can take it; false
// when there is none.
bool RestoreFocus(HWND dialog)
{
    HWND target = nullptr;
    {
        Lock lock(UserMutex());
        const auto window = WindowTable::Get().Find(dialog);
        if (!window || !window->dialog)
            return false;
        target = window->dialog->lastFocus;
        if (target && !WindowTable::Get().IsDescendant(dialog, target))
            target = nullptr;
    }
    if (!target || !IsWindowVisible(target) || !IsWindowEnabled(target))
        target = GetNextDlgTabItem(dialog, nullptr, FALSE);
    if (!target)
        return false;
    SetFocus(target);
    return true;
}

void SaveFocus(HWND dialog)
{
    const HWND focus = GetFocus();
    Lock lock(UserMutex());
    auto& table = WindowTable::Get();
    const auto window = table.Find(dialog);
    if (window && window->dialog && focus && focus != dialog && table.IsDescendant(dialog, focus))
        window->dialog->lastFocus = focus;
}

void ReleaseFont(HWND dialog)
{
    HFONT font = nullptr;
    {
        Lock lock(UserMutex());
        const auto window = WindowTable::Get().Find(dialog);
        if (!window || !window->dialog || !window->dialog->ownsFont)
            return;
        font = window->dialog->font;
        window->dialog->ownsFont = false;
    }
    DeleteObject(font);
}

LRESULT EraseWithDialogBrush(HWND dialog, HDC dc)
{
    auto brush = reinterpret_cast<HBRUSH>(SendMessageW(dialog, WM_CTLCOLORDLG, reinterpret_cast<WPARAM>(dc),
        reinterpret_cast<LPARAM>(dialog)));
    if (!brush)
        brush = GetSysColorBrush(COLOR_STATIC);
    RECT client;
    GetClientRect(dialog, &client);
    FillRect(dc, &client, brush);
    return 1;
}

LRESULT DefaultHandling(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_CLOSE:
        SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, 0), 0);
        return 0;
    case WM_ACTIVATE:
        if (LOWORD(wParam) == WA_INACTIVE) {
            SaveFocus(dialog);
            return 0;
        }
        // A dialog without a control that takes the focus takes it itself,
        // so that its own WM_SETFOCUS can hand it to a control it made
        // without a tab stop (a list).
        if (!RestoreFocus(dialog) && GetFocus() != dialog)
            SetFocus(dialog);
        return 0;
    case WM_SETFOCUS:
        RestoreFocus(dialog);
        return 0;
    case WM_NEXTDLGCTL: {
        HWND target = LOWORD(lParam) ? reinterpret_cast<HWND>(wParam)
                                     : GetNextDlgTabItem(dialog, GetFocus(), wParam != 0);
        if (target)
            SetFocus(target);
        return 0;
    }
    case WM_ERASEBKGND:
        return EraseWithDialogBrush(dialog, reinterpret_cast<HDC>(wParam));
    case WM_NCDESTROY:
        ReleaseFont(dialog);
        return DefWindowProcW(dialog, message, wParam, lParam);
    case WM_INITDIALOG:
        return FALSE;
    default:
        return DefWindowProcW(dialog, message, wParam, lParam);
    }
}

}  // namespace

LRESULT WINAPI DefDlgProcW(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    return Guarded<LRESULT>(0, [&]() -> LRESULT {
        const DialogCall call = Prepare(dialog);
        if (!call.found)
            return DefWindowProcW(dialog, message, wParam, lParam);
        const INT_PTR handled = call.proc ? call.proc(dialog, message, wParam, lParam) : FALSE;
        if (handled) {
            if (!AnswersDirectly(message))
                return MessageResult(dialog);
            // TRUE is an answer, not a brush: the control keeps the colours
            // the procedure set and the default background.
            if (IsControlColor(message) && handled == TRUE)
                return reinterpret_cast<LRESULT>(GetSysColorBrush(BackgroundOf(message)));
            return handled;
        }
        if (!IsWindow(dialog))
            return 0;
        return DefaultHandling(dialog, message, wParam, lParam);
    });
}
