/*
 * Changes the visibility, position, stacking and enabled state of windows in the shared window
 * table and sends the messages that report it. ShowWindow and SetWindowPos pass through
 * OnWindowThread, which runs their work on the thread of the window's queue; MoveWindow and
 * BringWindowToTop are SetWindowPos with fixed flags. EnableWindow and the two queries work on the
 * calling thread under the user lock. The functions that do the work take that lock themselves and
 * let it go before they place, focus or activate a window, so they must be entered without it.
 */
#include "user/WindowPlacement.h"

#include <algorithm>

#include "user/Activation.h"
#include "user/ApiGuard.h"
#include "user/Frame.h"
#include "user/MessageDelivery.h"
#include "user/ThreadQueue.h"
#include "user/UpdateRegion.h"
#include "user/Window.h"
#include "user/WindowEvents.h"
#include "user/WindowTable.h"

namespace nimbrel::user {
namespace {

// Minimizing counts as hiding: SW_MINIMIZE clears WS_VISIBLE just as SW_HIDE does. A command not
// listed here shows the window.
bool ShowsWindow(int command)
{
    return command != SW_HIDE && command != SW_MINIMIZE && command != SW_SHOWMINIMIZED &&
           command != SW_SHOWMINNOACTIVE;
}

// Commands such as SW_SHOWNA show a window but are left out here, so the active window stays as it
// is.
bool ActivatesWindow(int command)
{
    return command == SW_SHOWNORMAL || command == SW_SHOW || command == SW_SHOWMAXIMIZED || command == SW_RESTORE ||
           command == SW_SHOWDEFAULT;
}

// Runs `body` on the window's thread; true when the window is valid.
template <typename Body>
bool OnWindowThread(HWND hwnd, LRESULT& result, Body&& body)
{
    Lock lock(UserMutex());
    const auto window = WindowTable::Get().Find(hwnd, true);
    if (!window)
        return false;
    // The lock is released before the body runs because the body takes it again itself.
    if (window->queue == CurrentQueue(lock)) {
        lock.unlock();
        result = body();
        return true;
    }
    bool delivered = false;
    result = RunOnThread(lock, window->queue, std::forward<Body>(body), &delivered);
    // A call that could not be delivered is reported like a bad handle, and result must not be
    // used then.
    if (!delivered)
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return delivered;
}

// Returns whether the window was visible before, not whether the call worked: showing a hidden
// window gives FALSE. Showing one that is already visible sends no WM_SHOWWINDOW but can still
// maximize or activate it.
BOOL ShowOnOwnThread(HWND hwnd, int command)
{
    Lock lock(UserMutex());
    auto& table = WindowTable::Get();
    auto window = table.Find(hwnd, true);
    if (!window)
        return FALSE;
    const bool wasVisible = window->IsVisibleSelf();
    const bool show = ShowsWindow(command);
    if (show && !wasVisible) {
        // The message goes out before the style changes, so its handler still finds the window
        // hidden. The handle is looked up again afterwards because the window may be destroyed
        // meanwhile; the shared pointer alone would only keep the object alive.
        SendLocked(lock, hwnd, WM_SHOWWINDOW, TRUE, 0);
        if (!table.Find(hwnd))
            return FALSE;
        window->style |= WS_VISIBLE;
        InvalidateTreeLocked(*window, true);
        WindowsChanged(lock);
    }
    if (!show && wasVisible) {
        SendLocked(lock, hwnd, WM_SHOWWINDOW, FALSE, 0);
        if (!table.Find(hwnd))
            return FALSE;
        window->style &= ~WS_VISIBLE;
        WindowsChanged(lock);
        const auto queue = window->queue;
        // Hiding a child uncovers what lies beneath it, so its rectangle is invalidated there.
        if (window->IsChild())
            InvalidateUnderLocked(*window, window->rect);
        if (queue->focus && table.IsDescendant(hwnd, queue->focus)) {
            // The keys go to the top-level window until a visible window
            // takes the focus.
            const HWND topLevel = table.TopLevelOf(hwnd);
            lock.unlock();
            SetFocusTo(window->IsChild() ? topLevel : nullptr);
            lock.lock();
        }
        // A hidden window must not stay the active one, so activation is passed to another window.
        if (!window->IsChild() && queue->active == hwnd) {
            lock.unlock();
            ActivateOtherThan(hwnd);
            lock.lock();
        }
    }
    // Maximizing a top-level window means giving it the whole frame client area. For a child,
    // SW_SHOWMAXIMIZED is a plain show.
    if (show && !window->IsChild() && command == SW_SHOWMAXIMIZED) {
        lock.unlock();
        PlaceWindow(hwnd, FrameClientArea());
        lock.lock();
    }
    // Looked up once more because the messages sent above may have ended the window. The lock is
    // not taken again, as just the local wasVisible is read afterwards.
    if (show && !window->IsChild() && ActivatesWindow(command) && table.Find(hwnd)) {
        lock.unlock();
        ActivateWindow(hwnd);
    }
    return wasVisible ? TRUE : FALSE;
}

// Puts a window in its sibling order (or the top-level order) after another.
void Restack(Lock& lock, Window& window, HWND insertAfter)
{
    auto& table = WindowTable::Get();
    if (insertAfter == HWND_TOPMOST || insertAfter == HWND_NOTOPMOST) {
        if (window.IsChild())
            return;
        if (insertAfter == HWND_TOPMOST)
            window.exStyle |= WS_EX_TOPMOST;
        else
            window.exStyle &= ~WS_EX_TOPMOST;
        table.BringToTop(window.handle);
    } else if (insertAfter == HWND_TOP) {
        table.BringToTop(window.handle);
    } else if (insertAfter == HWND_BOTTOM) {
        table.SendToBottom(window.handle);
    } else if (const auto after = table.Find(insertAfter); after && after->parent == window.parent) {
        auto parent = table.Parent(window);
        if (parent) {
            auto& order = parent->children;
            // The window is taken out before the position is searched, so that the position is
            // valid for the shortened list: moving A after C in [A, B, C] gives [B, C] and then
            // [B, C, A].
            std::erase(order, window.handle);
            const auto at = std::find(order.begin(), order.end(), insertAfter);
            order.insert(at == order.end() ? order.end() : at + 1, window.handle);
        } else {
            table.BringToTop(window.handle);
        }
    }
    WindowsChanged(lock);
}

// The new rectangle and the stacking are settled under the lock; placing, showing, hiding and
// activating follow in that order without it.
BOOL SetPositionOnOwnThread(HWND hwnd, HWND insertAfter, int x, int y, int width, int height, UINT flags)
{
    RECT rect;
    {
        Lock lock(UserMutex());
        const auto window = WindowTable::Get().Find(hwnd, true);
        if (!window)
            return FALSE;
        rect = window->rect;
        // A move keeps the size: (10, 10, 110, 60) moved to (0, 0) becomes (0, 0, 100, 50). The
        // size is applied afterwards, from the new left and top, with negative extents taken as 0.
        if (!(flags & SWP_NOMOVE)) {
            const LONG w = rect.right - rect.left;
            const LONG h = rect.bottom - rect.top;
            rect = RECT{x, y, x + w, y + h};
        }
        if (!(flags & SWP_NOSIZE)) {
            rect.right = rect.left + std::max(width, 0);
            rect.bottom = rect.top + std::max(height, 0);
        }
        if (!(flags & SWP_NOZORDER))
            Restack(lock, *window, insertAfter);
    }
    PlaceWindow(hwnd, rect);
    if (flags & SWP_SHOWWINDOW)
        ShowOnOwnThread(hwnd, (flags & SWP_NOACTIVATE) ? SW_SHOWNA : SW_SHOW);
    if (flags & SWP_HIDEWINDOW)
        ShowOnOwnThread(hwnd, SW_HIDE);
    // With SWP_SHOWWINDOW, ShowOnOwnThread has already decided about activation, so it must not
    // happen a second time here.
    if (flags & (SWP_NOACTIVATE | SWP_HIDEWINDOW | SWP_SHOWWINDOW))
        return TRUE;
    {
        Lock lock(UserMutex());
        const auto window = WindowTable::Get().Find(hwnd);
        if (!window || window->IsChild() || !window->IsVisibleSelf())
            return TRUE;
    }
    ActivateWindow(hwnd);
    return TRUE;
}

}  // namespace

void PlaceWindow(HWND hwnd, const RECT& rect)
{
    Lock lock(UserMutex());
    const auto window = WindowTable::Get().Find(hwnd);
    if (!window)
        return;
    const RECT old = window->rect;
    const bool moved = old.left != rect.left || old.top != rect.top;
    const bool sized = (old.right - old.left) != (rect.right - rect.left) ||
                       (old.bottom - old.top) != (rect.bottom - rect.top);
    // An unchanged rectangle causes no repaint and no messages.
    if (!moved && !sized)
        return;
    window->rect = rect;
    // A child dirties both the area it left and its new one. A top-level window has a surface of
    // its own, so it is painted again only when its size changes, not when it merely moves.
    if (window->IsChild()) {
        InvalidateUnderLocked(*window, old);
        InvalidateTreeLocked(*window, true);
    } else if (sized) {
        InvalidateTreeLocked(*window, true);
    }
    WindowsChanged(lock);
    // MAKELPARAM keeps 16 bits of each coordinate, so a left edge of -5 arrives as 0xFFFB and the
    // receiver has to sign-extend it.
    if (moved)
        SendLocked(lock, hwnd, WM_MOVE, 0, MAKELPARAM(rect.left, rect.top));
    if (sized)
        SendLocked(lock, hwnd, WM_SIZE, SIZE_RESTORED, MAKELPARAM(rect.right - rect.left, rect.bottom - rect.top));
}

}  // namespace nimbrel::user

using namespace nimbrel::user;

BOOL WINAPI ShowWindow(HWND window, int command)
{
    return Guarded<BOOL>(FALSE, [&]() -> BOOL {
        LRESULT result = FALSE;
        if (!OnWindowThread(window, result, [=]() -> LRESULT { return ShowOnOwnThread(window, command); }))
            return FALSE;
        return static_cast<BOOL>(result);
    });
}

BOOL WINAPI IsWindowVisible(HWND window)
{
    Lock lock(UserMutex());
    auto& table = WindowTable::Get();
    const auto found = table.Find(window, true);
    // A window with WS_VISIBLE set still counts as invisible while one of its parents is hidden.
    return found && table.IsVisibleChain(*found) ? TRUE : FALSE;
}

BOOL WINAPI EnableWindow(HWND window, BOOL enable)
{
    return Guarded<BOOL>(FALSE, [&]() -> BOOL {
        Lock lock(UserMutex());
        auto& table = WindowTable::Get();
        const auto found = table.Find(window, true);
        if (!found)
            return FALSE;
        const bool wasDisabled = !found->IsEnabledSelf();
        // Returns the earlier disabled state. When the window is already in the wanted state,
        // nothing is changed and no WM_ENABLE is sent.
        if (wasDisabled == !enable)
            return wasDisabled ? TRUE : FALSE;
        if (enable) {
            found->style &= ~WS_DISABLED;
        } else {
            found->style |= WS_DISABLED;
            // A disabled window keeps no focus.
            const auto queue = found->queue;
            if (queue->focus && table.IsDescendant(window, queue->focus)) {
                const HWND focus = queue->focus;
                // The focus is cleared before WM_KILLFOCUS is sent, so the handler no longer finds
                // its window recorded as the focus.
                queue->focus = nullptr;
                SendLocked(lock, focus, WM_KILLFOCUS, 0, 0);
            }
        }
        SendLocked(lock, window, WM_ENABLE, enable ? TRUE : FALSE, 0);
        return wasDisabled ? TRUE : FALSE;
    });
}

BOOL WINAPI IsWindowEnabled(HWND window)
{
    Lock lock(UserMutex());
    const auto found = WindowTable::Get().Find(window, true);
    return found && found->IsEnabledSelf() ? TRUE : FALSE;
}

BOOL WINAPI SetWindowPos(HWND window, HWND insertAfter, int x, int y, int width, int height, UINT flags)
{
    return Guarded<BOOL>(FALSE, [&]() -> BOOL {
        LRESULT result = FALSE;
        if (!OnWindowThread(window, result, [=]() -> LRESULT {
                return SetPositionOnOwnThread(window, insertAfter, x, y, width, height, flags);
            }))
            return FALSE;
        return static_cast<BOOL>(result);
    });
}

BOOL WINAPI MoveWindow(HWND window, int x, int y, int width, int height, BOOL repaint)
{
    (void)repaint;  // windows are always drawn again where they moved
    return SetWindowPos(window, nullptr, x, y, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
}

BOOL WINAPI BringWindowToTop(HWND window)
{
    // Without SWP_NOACTIVATE, a visible top-level window is activated as well as raised.
    return SetWindowPos(window, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
}
