/*
 * Creates and destroys windows and sends the messages each stage owes. Creation enters a hidden
 * window in the table, sends WM_NCCREATE, WM_CREATE, WM_SIZE and WM_MOVE, and shows it last; a
 * refusal of either of the first two undoes it. Destruction takes owned windows first, hides the
 * window, hands on activation and focus, then takes its tree apart. Window procedures run with the
 * user lock released and may destroy windows, so handles are looked up again after messages.
 */
#include "user/WindowLifetime.h"

#include "user/Activation.h"
#include "user/ApiGuard.h"
#include "user/Frame.h"
#include "user/Keyboard.h"
#include "user/MessageDelivery.h"
#include "user/RemoteWindows.h"
#include "user/ThreadQueue.h"
#include "user/Timers.h"
#include "user/UpdateRegion.h"
#include "user/Window.h"
#include "user/WindowClass.h"
#include "user/WindowEvents.h"
#include "user/WindowTable.h"

namespace nimbrel::user {
namespace {

// CW_USEDEFAULT gives a top-level window the frame's client area and a
// child window nothing (its parent lays it out).
RECT InitialRect(bool child, int x, int y, int width, int height)
{
    if (child) {
        // The default in x decides y as well, and the default in width decides height; y and
        // height are not tested themselves.
        if (x == CW_USEDEFAULT)
            x = y = 0;
        if (width == CW_USEDEFAULT)
            width = height = 0;
        return RECT{x, y, x + std::max(width, 0), y + std::max(height, 0)};
    }
    const RECT client = FrameClientArea();
    if (x == CW_USEDEFAULT) {
        x = client.left;
        y = client.top;
    }
    if (width == CW_USEDEFAULT) {
        width = client.right - client.left;
        height = client.bottom - client.top;
    }
    // A negative size counts as 0: x 10 with width -5 gives left and right 10.
    return RECT{x, y, x + std::max(width, 0), y + std::max(height, 0)};
}

// Forgets a window whose creation failed in WM_NCCREATE.
void Discard(Lock& lock, const std::shared_ptr<Window>& window)
{
    // Set before the message, so a DestroyWindow call from its handler returns at once.
    window->destroying = true;
    SendLocked(lock, window->handle, WM_NCDESTROY, 0, 0);
    // Gives back the count that CreateWindowPrepared took for this window.
    if (window->windowClass)
        --window->windowClass->windows;
    WindowTable::Get().Remove(*window);
}

// Takes the user lock itself, so it must be called without it. It calls itself for owned windows,
// which may own others in turn.
BOOL Destroy(HWND hwnd)
{
    Lock lock(UserMutex());
    auto& table = WindowTable::Get();
    const auto window = table.Find(hwnd, true);
    if (!window)
        return FALSE;
    const auto queue = CurrentQueue(lock);
    // Only the thread that owns a window may destroy it.
    if (window->queue != queue) {
        SetLastError(ERROR_ACCESS_DENIED);
        return FALSE;
    }
    // A repeated call, for instance from a WM_DESTROY handler, reports success and leaves the work
    // to the call in progress.
    if (window->destroying)
        return TRUE;
    window->destroying = true;

    // Owned windows go first.
    std::vector<HWND> owned;
    // The handles are collected first because destroying a window changes the top-level list. One
    // that has gone by its turn just fails the lookup.
    for (HWND other : table.TopLevel()) {
        if (auto candidate = table.Find(other); candidate && candidate->owner == hwnd && candidate->queue == queue)
            owned.push_back(other);
    }
    // Each nested Destroy locks the same non-recursive mutex and would deadlock if it were still
    // held.
    lock.unlock();
    for (HWND other : owned)
        Destroy(other);
    lock.lock();

    // Hidden, handing the activation and the focus on.
    if (window->IsVisibleSelf()) {
        // Only the style bit is cleared here, and a child's parent and overlapped siblings are
        // invalidated to fill the place it covered.
        window->style &= ~WS_VISIBLE;
        if (window->IsChild())
            InvalidateUnderLocked(*window, window->rect);
        WindowsChanged(lock);
    }
    if (!window->IsChild() && queue->active == hwnd) {
        lock.unlock();
        ActivateOtherThan(hwnd);
        lock.lock();
    }
    if (queue->focus && table.IsDescendant(hwnd, queue->focus)) {
        const HWND focus = queue->focus;
        // Cleared before the message, so the handler already finds no focus window.
        queue->focus = nullptr;
        SendLocked(lock, focus, WM_KILLFOCUS, 0, 0);
    }

    // WM_DESTROY from the top down while every child still exists, then
    // WM_NCDESTROY from the bottom up as each window goes.
    const auto tree = table.Tree(window);
    for (const auto& member : tree) {
        member->destroying = true;
        SendLocked(lock, member->handle, WM_DESTROY, 0, 0);
    }
    for (auto it = tree.rbegin(); it != tree.rend(); ++it) {
        const auto& member = *it;
        // A parent's WM_DESTROY handler may have destroyed a child before its turn. Its handle is
        // gone then, and going on would lower the class's window count twice.
        if (!table.Find(member->handle))
            continue;
        SendLocked(lock, member->handle, WM_NCDESTROY, 0, 0);
        // Done after WM_NCDESTROY, so timers set by that last handler go too.
        ForgetTimers(lock, member->handle);
        ForgetHotKeys(lock, member->handle);
        if (member->windowClass)
            --member->windowClass->windows;
        // Handlers may have moved the focus or activation back to this window, so both are cleared
        // again before the handle goes.
        if (member->queue->focus == member->handle)
            member->queue->focus = nullptr;
        if (member->queue->active == member->handle)
            member->queue->active = nullptr;
        table.Remove(*member);
    }
    WindowsChanged(lock);
    return TRUE;
}

}  // namespace

HWND CreateWindowPrepared(DWORD exStyle, LPCWSTR className, LPCWSTR windowName, DWORD style, int x, int y, int width,
    int height, HWND parent, HMENU menu, HINSTANCE instance, LPVOID param, const std::function<void(Window&)>& prepare)
{
    Lock lock(UserMutex());
    auto& table = WindowTable::Get();
    const auto windowClass = ClassTable::Get().Find(className);
    if (!windowClass) {
        SetLastError(ERROR_CANNOT_FIND_WND_CLASS);
        return nullptr;
    }
    std::shared_ptr<Window> parentWindow;
    // For a top-level window this argument names the owner, and a handle that is not found fails
    // the call in either case.
    if (parent && !(parentWindow = table.Find(parent, true)))
        return nullptr;
    const bool child = (style & WS_CHILD) != 0;
    if (child && !parentWindow) {
        SetLastError(ERROR_TLW_WITH_WSCHILD);
        return nullptr;
    }

    auto window = std::make_shared<Window>();
    window->windowClass = windowClass;
    window->queue = CurrentQueue(lock);
    window->proc = windowClass->proc;
    // Visibility is held back until the creation messages are answered. The CREATESTRUCTW still
    // carries the style as the caller gave it.
    window->style = style & ~WS_VISIBLE;
    window->exStyle = exStyle;
    window->instance = instance;
    window->extra.assign(static_cast<std::size_t>(windowClass->windowExtra), 0);
    if (child) {
        window->parent = parent;
        // For a child the menu argument carries the control id, so a menu value of 5 gives id 5.
        window->id = reinterpret_cast<LONG_PTR>(menu);
    } else {
        // Only a top-level window can own another, so a button passed as parent makes the window
        // it sits in the owner.
        window->owner = parentWindow ? table.TopLevelOf(parent) : nullptr;
        window->menu = menu;
    }
    window->rect = InitialRect(child, x, y, width, height);
    // The device's CreateWindowExW gives the window its text itself; a
    // procedure that answers WM_NCCREATE without DefWindowProcW (one whose
    // object is bound only at WM_CREATE) still gets its title, which other
    // programs find the window by.
    if (windowName && !IsIntegerName(windowName))
        window->text = windowName;
    // Runs with the lock held and before the window has a handle, so prepare can set fields that
    // the first message relies on but must not call anything that takes the lock.
    if (prepare)
        prepare(*window);
    // Counted before the first message, so a handler cannot unregister the class under the window.
    ++windowClass->windows;
    const HWND hwnd = table.Insert(window);

    // The structure lists height before width and y before x. It lives on this stack, so its
    // address is good only while the creation messages are being handled.
    CREATESTRUCTW create{param, instance, menu, parent, window->Height(), window->Width(),
        static_cast<int>(window->rect.top), static_cast<int>(window->rect.left), static_cast<LONG>(style), windowName,
        className, exStyle};
    // A window refused here gets WM_NCDESTROY but no WM_DESTROY. The handler may have destroyed it
    // already, in which case there is nothing left to discard.
    if (!SendLocked(lock, hwnd, WM_NCCREATE, 0, reinterpret_cast<LPARAM>(&create))) {
        if (table.Find(hwnd))
            Discard(lock, window);
        return nullptr;
    }
    window->created = true;
    // From here on failure takes the full path through Destroy, so the window gets WM_DESTROY too.
    // Only -1 refuses; 0 and other results let creation go on.
    if (SendLocked(lock, hwnd, WM_CREATE, 0, reinterpret_cast<LPARAM>(&create)) == -1) {
        lock.unlock();
        Destroy(hwnd);
        return nullptr;
    }
    // WM_CREATE can succeed and still have destroyed the window.
    if (!table.Find(hwnd))
        return nullptr;
    SendLocked(lock, hwnd, WM_SIZE, SIZE_RESTORED, MAKELPARAM(window->Width(), window->Height()));
    SendLocked(lock, hwnd, WM_MOVE, 0, MAKELPARAM(window->rect.left, window->rect.top));
    WindowsChanged(lock);
    lock.unlock();
    if (style & WS_VISIBLE)
        ShowWindow(hwnd, SW_SHOW);
    // The handlers run by WM_SIZE, WM_MOVE or showing may have destroyed the window, and the
    // caller must not get a dead handle.
    return IsWindow(hwnd) ? hwnd : nullptr;
}

}  // namespace nimbrel::user

using namespace nimbrel::user;

HWND WINAPI CreateWindowExW(DWORD exStyle, LPCWSTR className, LPCWSTR windowName, DWORD style, int x, int y,
    int width, int height, HWND parent, HMENU menu, HINSTANCE instance, LPVOID param)
{
    return Guarded<HWND>(nullptr, [&] {
        return CreateWindowPrepared(
            exStyle, className, windowName, style, x, y, width, height, parent, menu, instance, param, nullptr);
    });
}

BOOL WINAPI DestroyWindow(HWND window)
{
    return Guarded<BOOL>(FALSE, [&] { return Destroy(window); });
}

BOOL WINAPI IsWindow(HWND window)
{
    // Handles of other processes are answered before the lock is taken, since this process's table
    // does not list them.
    if (IsRemoteHandle(window))
        return Guarded<BOOL>(FALSE, [&] { return IsRemoteWindow(window) ? TRUE : FALSE; });
    Lock lock(UserMutex());
    return WindowTable::Get().Find(window) ? TRUE : FALSE;
}
