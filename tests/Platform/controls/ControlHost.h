// The parent window of the control tests: it records the notifications its
// controls send (WM_COMMAND) and answers their colour questions as a test
// tells it to.
#pragma once

#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "windows.h"

namespace nimbrel::test {

struct Notification {
    int id;
    WORD code;
    HWND from;
};

class ControlHost {
public:
    ControlHost();
    ~ControlHost();
    ControlHost(const ControlHost&) = delete;
    ControlHost& operator=(const ControlHost&) = delete;

    HWND Window() const { return window_; }
    // A child control of the host.
    HWND Add(LPCWSTR className, DWORD style, LPCWSTR text, int id, RECT rect = RECT{8, 8, 200, 32});

    const std::vector<Notification>& Notifications() const { return notifications_; }
    int Count(int id, WORD code) const;
    void ClearNotifications() { notifications_.clear(); }

    // Answers WM_CTLCOLOR*; unset, the default window procedure does.
    std::function<LRESULT(UINT message, HDC dc, HWND control)> colors;

    // Handles everything waiting, painting included, and composes the screen.
    static void Settle();

private:
    static LRESULT CALLBACK Proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

    HWND window_ = nullptr;
    std::vector<Notification> notifications_;
};

}  // namespace nimbrel::test
