// The windows of the process: handles, the z-order of the top-level windows
// and the tree of child windows. Handles are unique on the device: the high
// half of a handle is the id of the process that made it, so a handle of
// another process is recognised (and its messages carried there) and a
// stale or made-up handle is refused. Every member needs the user lock.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "winbase.h"
#include "wingdi.h"
#include "winuser.h"

#include "user/UserLock.h"
#include "user/Window.h"

namespace nimbrel::user {

class WindowTable {
public:
    static WindowTable& Get();

    // A live window of this process, or null (with ERROR_INVALID_WINDOW_HANDLE
    // set as the last error when `setError`).
    std::shared_ptr<Window> Find(HWND hwnd, bool setError = false) const;
    // Enters a window, gives it its handle and links it into the z-order.
    HWND Insert(const std::shared_ptr<Window>& window);
    // Unlinks a window from its parent or the top-level list and forgets it.
    void Remove(const Window& window);

    // Top-level windows, the top of the z-order first.
    const std::vector<HWND>& TopLevel() const { return topLevel_; }
    // Moves a top-level window (and the windows it owns) to the top of its
    // band (topmost windows above the others), or to the bottom.
    void BringToTop(HWND hwnd);
    void SendToBottom(HWND hwnd);
    // Keeps the topmost band in front after a window's topmost style changed.
    void Restack();

    std::vector<std::shared_ptr<Window>> All() const;

    // Tree helpers.
    std::shared_ptr<Window> Parent(const Window& window) const;
    HWND TopLevelOf(HWND hwnd) const;
    bool IsDescendant(HWND ancestor, HWND hwnd) const;  // hwnd is ancestor or below it
    bool IsVisibleChain(const Window& window) const;    // the window and all its parents are visible
    POINT ClientOrigin(const Window& window) const;     // screen position of the client area's (0, 0)
    RECT ScreenRect(const Window& window) const;
    // Descendants of a window, parents before children, in z-order from the bottom.
    void CollectDescendants(const Window& window, std::vector<std::shared_ptr<Window>>& out) const;
    // The window and its descendants, parents before children, children in
    // z-order from the top (the order in which they were made).
    std::vector<std::shared_ptr<Window>> Tree(const std::shared_ptr<Window>& window) const;

    HWND foreground = nullptr;  // the process's window in front

private:
    std::map<std::uint64_t, std::shared_ptr<Window>> windows_;
    std::vector<HWND> topLevel_;
    std::uint32_t nextSerial_ = 0;
};

std::uint64_t HandleValue(HWND hwnd);
// The process id in a window handle.
DWORD HandleProcessId(HWND hwnd);
bool IsLocalHandle(HWND hwnd);
// A handle of another live-looking process (not one of the special values).
bool IsRemoteHandle(HWND hwnd);

// Destroys the windows of a thread that ends, without calling their
// procedures (the thread is gone), and fails what was sent to them.
void ForgetThreadWindows(Lock& lock, ThreadQueue& queue);

}  // namespace nimbrel::user
