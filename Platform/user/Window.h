// A window as the user area keeps it. Every field is read and written under
// the user lock; the object outlives its handle while a caller still holds
// it (a window procedure running when the window is destroyed).
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "winbase.h"
#include "wingdi.h"
#include "winuser.h"

#include "user/SoftKeys.h"

namespace nimbrel::user {

struct WindowClass;
class ThreadQueue;
struct DialogState;
class WindowSurface;
class WindowTextRecorder;

class Window {
public:
    Window();
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    bool IsChild() const { return (style & WS_CHILD) != 0; }
    bool IsVisibleSelf() const { return (style & WS_VISIBLE) != 0; }
    bool IsEnabledSelf() const { return (style & WS_DISABLED) == 0; }
    LONG Width() const { return rect.right - rect.left; }
    LONG Height() const { return rect.bottom - rect.top; }

    HWND handle = nullptr;
    std::shared_ptr<WindowClass> windowClass;
    std::shared_ptr<ThreadQueue> queue;  // the thread the window belongs to
    WNDPROC proc = nullptr;
    DWORD style = 0;
    DWORD exStyle = 0;
    std::u16string text;
    HWND parent = nullptr;        // of a child window
    HWND owner = nullptr;         // of a top-level window
    std::vector<HWND> children;   // the top of the z-order first
    RECT rect{};                  // parent's client coordinates, or the screen's for a top-level window
    LONG_PTR id = 0;              // control id of a child window
    HINSTANCE instance = nullptr;
    HMENU menu = nullptr;         // of a top-level window
    LONG_PTR userData = 0;
    std::vector<BYTE> extra;      // the class's window extra bytes

    bool destroying = false;      // DestroyWindow has begun
    bool created = false;         // WM_NCCREATE has been answered

    // Painting: the update area in client coordinates (one rectangle that
    // covers every invalidated part), whether the background must be erased
    // first, and whether drawing is switched on (WM_SETREDRAW).
    bool invalid = false;
    RECT update{};
    bool erase = false;
    bool redraw = true;
    unsigned paintCount = 0;      // BeginPaint calls and invalidations, to notice an
    unsigned invalidations = 0;   // unanswered WM_PAINT

    std::shared_ptr<WindowSurface> surface;        // of a top-level window, once it was drawn
    std::shared_ptr<WindowTextRecorder> recorder;  // the texts drawn, once it was drawn
    std::optional<SoftKeyLabels> softKeys;          // of a top-level window with a menu bar

    std::unique_ptr<DialogState> dialog;  // windows made by the dialog manager
};

}  // namespace nimbrel::user
