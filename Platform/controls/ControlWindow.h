// The base of every control: the object behind a control window, created
// with the window (WM_NCCREATE) and destroyed with it (WM_NCDESTROY), with the
// font, notifications and painting frame that all controls share. A control
// object is used only on its window's thread; other threads reach it through
// messages.
#pragma once

#include <memory>

#include "winbase.h"
#include "winnls.h"
#include "wingdi.h"
#include "winuser.h"
#include "commctrl.h"

#include "controls/ControlState.h"
#include "user/ApiGuard.h"

namespace nimbrel::controls {

class ControlWindow {
public:
    explicit ControlWindow(HWND hwnd) : hwnd_(hwnd) {}
    virtual ~ControlWindow() = default;
    ControlWindow(const ControlWindow&) = delete;
    ControlWindow& operator=(const ControlWindow&) = delete;

    HWND Handle() const { return hwnd_; }

    // Handles a message; the base answers the shared ones and leaves the
    // rest to DefWindowProcW.
    virtual LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam);

    // Publishes the control's description for automation (ControlState.h).
    void Publish();
    // Messages that only ask and change nothing need no new description.
    static bool IsQuery(UINT message);

protected:
    // Draws the whole client area; `dc` is set up with the control's font.
    virtual void Paint(HDC dc, const RECT& client) = 0;
    virtual void Describe(ControlDescription& description) = 0;
    virtual void OnFocusChanged(bool focused) { (void)focused; }

    DWORD Style() const { return static_cast<DWORD>(GetWindowLongW(hwnd_, GWL_STYLE)); }
    int Id() const { return GetDlgCtrlID(hwnd_); }
    bool HasFocus() const { return GetFocus() == hwnd_; }
    bool IsEnabled() const { return IsWindowEnabled(hwnd_) != FALSE; }
    HFONT Font() const;
    // WM_COMMAND with the control's id and `code` to the parent.
    void Notify(WORD code) const;
    void Repaint() const { InvalidateRect(hwnd_, nullptr, FALSE); }

private:
    LRESULT OnPaint();

    HWND hwnd_;
    HFONT font_ = nullptr;  // WM_SETFONT; the system font when none
};

// The window procedure of a control class: makes a `Control` when the window
// is created, hands it every message, and deletes it when the window is
// gone. An exception never leaves the procedure.
template <typename Control>
LRESULT CALLBACK ControlProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    return user::Guarded<LRESULT>(0, [&]() -> LRESULT {
        auto* control = reinterpret_cast<ControlWindow*>(GetWindowLongPtrW(hwnd, 0));
        if (message == WM_NCCREATE && !control) {
            auto made = std::make_unique<Control>(hwnd);
            SetWindowLongPtrW(hwnd, 0, reinterpret_cast<LONG_PTR>(made.get()));
            control = made.release();
        }
        if (!control)
            return DefWindowProcW(hwnd, message, wParam, lParam);
        if (message == WM_NCDESTROY) {
            SetWindowLongPtrW(hwnd, 0, 0);
            ForgetDescription(hwnd);
            const LRESULT result = control->OnMessage(message, wParam, lParam);
            delete control;
            return result;
        }
        const LRESULT result = control->OnMessage(message, wParam, lParam);
        // The procedure may have destroyed its own window meanwhile.
        if (!ControlWindow::IsQuery(message) && GetWindowLongPtrW(hwnd, 0) == reinterpret_cast<LONG_PTR>(control))
            control->Publish();
        return result;
    });
}

}  // namespace nimbrel::controls
