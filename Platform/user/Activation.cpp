/*
 * Moves activation, focus and the foreground between windows and sends the messages that go with
 * it. The active and focus windows are kept in each thread's queue, the foreground in the shared
 * window table, all under UserMutex. SetFocusTo goes through ActivateWindow when the top-level
 * window has to change, and so do ActivateOtherThan and BringToForeground. New state is stored
 * before messages are sent and checked again afterwards, because a handler can activate, focus or
 * destroy windows itself.
 */
#include "user/Activation.h"

#include "user/ApiGuard.h"
#include "user/MessageDelivery.h"
#include "user/ThreadQueue.h"
#include "user/Window.h"
#include "user/WindowEvents.h"
#include "user/WindowTable.h"

namespace nimbrel::user {
namespace {

// Stored handles can outlast their windows, so they are filtered here before being compared or
// returned. The caller holds the lock.
HWND LiveOrNull(HWND hwnd)
{
    return hwnd && WindowTable::Get().Find(hwnd) ? hwnd : nullptr;
}

// Follows the whole owner chain: if A owns B and B owns C, then C counts as owned by A.
bool IsOwnedBy(const WindowTable& table, const Window& window, HWND owner)
{
    for (auto current = table.Find(window.owner); current; current = table.Find(current->owner)) {
        if (current->handle == owner)
            return true;
    }
    return false;
}

bool CanTakeActivation(const Window& window)
{
    return !window.IsChild() && window.IsVisibleSelf() && window.IsEnabledSelf() && !window.destroying;
}

}  // namespace

HWND ActivateWindow(HWND hwnd)
{
    Lock lock(UserMutex());
    auto& table = WindowTable::Get();
    const auto queue = CurrentQueue(lock);
    if (hwnd) {
        const auto window = table.Find(hwnd, true);
        if (!window || window->IsChild() || window->queue != queue)
            return nullptr;
    }
    const HWND old = LiveOrNull(queue->active);
    if (hwnd) {
        // Done before the check for an unchanged active window, so activating the active window
        // again still raises it.
        table.foreground = hwnd;
        table.BringToTop(hwnd);
        WindowsChanged(lock);
    }
    if (old == hwnd)
        return old;
    queue->active = hwnd;
    // The foreground is given up only if it was this thread's old window; one held by another
    // thread stays.
    if (!hwnd && table.foreground == old)
        table.foreground = nullptr;
    WindowsChanged(lock);
    if (old)
        SendLocked(lock, old, WM_ACTIVATE, MAKEWPARAM(WA_INACTIVE, 0), reinterpret_cast<LPARAM>(hwnd));
    // The focus leaves the window that lost the activation.
    if (old && queue->focus && table.IsDescendant(old, queue->focus)) {
        // Read only after WM_ACTIVATE was sent, since that handler may have moved the focus, and
        // cleared before the window is told.
        const HWND focus = queue->focus;
        queue->focus = nullptr;
        SendLocked(lock, focus, WM_KILLFOCUS, 0, 0);
    }
    // An earlier handler may have activated another window or destroyed this one; then it gets no
    // WA_ACTIVE.
    if (hwnd && queue->active == hwnd && table.Find(hwnd))
        SendLocked(lock, hwnd, WM_ACTIVATE, MAKEWPARAM(WA_ACTIVE, 0), reinterpret_cast<LPARAM>(old));
    return old;
}

HWND SetFocusTo(HWND hwnd)
{
    Lock lock(UserMutex());
    auto& table = WindowTable::Get();
    const auto queue = CurrentQueue(lock);
    if (hwnd) {
        const auto window = table.Find(hwnd, true);
        if (!window)
            return nullptr;
        if (window->queue != queue) {
            SetLastError(ERROR_ACCESS_DENIED);
            return nullptr;
        }
        const HWND topLevel = table.TopLevelOf(hwnd);
        if (LiveOrNull(queue->active) != topLevel) {
            // ActivateWindow takes the lock itself. Its messages can destroy hwnd, hence the new
            // lookup after locking again.
            lock.unlock();
            ActivateWindow(topLevel);
            lock.lock();
            if (!table.Find(hwnd))
                return nullptr;
        }
    }
    // Read after the activation, whose default WM_ACTIVATE handling may already have put the focus
    // on the top-level window.
    const HWND old = LiveOrNull(queue->focus);
    if (old == hwnd)
        return old;
    queue->focus = hwnd;
    if (old)
        SendLocked(lock, old, WM_KILLFOCUS, reinterpret_cast<WPARAM>(hwnd), 0);
    if (hwnd && queue->focus == hwnd && table.Find(hwnd))
        SendLocked(lock, hwnd, WM_SETFOCUS, reinterpret_cast<WPARAM>(old), 0);
    return old;
}

void ActivateOtherThan(HWND leaving)
{
    Lock lock(UserMutex());
    auto& table = WindowTable::Get();
    const auto queue = CurrentQueue(lock);
    // The leaving window must still be in the table, as its owner is read from it; otherwise
    // nothing is activated.
    const auto window = table.Find(leaving);
    if (!window)
        return;
    std::shared_ptr<Window> next;
    if (auto owner = table.Find(window->owner); owner && CanTakeActivation(*owner))
        next = owner;
    // Runs from the front of the z-order, so the first fit is the topmost. An owner chosen above
    // ends the loop at once, and windows owned by the leaving one are passed over.
    for (HWND hwnd : table.TopLevel()) {
        if (next)
            break;
        const auto candidate = table.Find(hwnd);
        if (candidate && hwnd != leaving && !IsOwnedBy(table, *candidate, leaving) && CanTakeActivation(*candidate))
            next = candidate;
    }
    if (next && next->queue == queue) {
        const HWND nextHandle = next->handle;
        lock.unlock();
        ActivateWindow(nextHandle);
        return;
    }
    // The successor belongs to another thread or there is none: this thread first loses its active
    // window, then the other thread's window is brought forward.
    lock.unlock();
    ActivateWindow(nullptr);
    if (next)
        BringToForeground(next->handle);
}

bool BringToForeground(HWND hwnd)
{
    Lock lock(UserMutex());
    auto& table = WindowTable::Get();
    const HWND topLevel = table.TopLevelOf(hwnd);
    const auto window = table.Find(topLevel, true);
    if (!window)
        return false;
    if (window->queue == CurrentQueue(lock)) {
        lock.unlock();
        ActivateWindow(topLevel);
        return true;
    }
    // Foreground and z-order are shared and change at once. The active window belongs to the other
    // thread's queue, and ActivateWindow accepts only windows of the calling thread, so that part
    // runs there later.
    table.foreground = topLevel;
    table.BringToTop(topLevel);
    WindowsChanged(lock);
    RunOnThreadLater(lock, window->queue, [topLevel]() -> LRESULT {
        ActivateWindow(topLevel);
        return 0;
    });
    return true;
}

}  // namespace nimbrel::user

using namespace nimbrel::user;

BOOL WINAPI SetForegroundWindow(HWND window)
{
    return Guarded<BOOL>(FALSE, [&] { return BringToForeground(window) ? TRUE : FALSE; });
}

HWND WINAPI GetForegroundWindow()
{
    Lock lock(UserMutex());
    return LiveOrNull(WindowTable::Get().foreground);
}

HWND WINAPI SetActiveWindow(HWND window)
{
    return Guarded<HWND>(nullptr, [&]() -> HWND {
        {
            // Checked here to set an error code, because a null from ActivateWindow can also mean
            // that no window was active before.
            Lock lock(UserMutex());
            const auto found = WindowTable::Get().Find(window, true);
            if (!found)
                return nullptr;
            if (found->IsChild() || found->queue != CurrentQueue(lock)) {
                SetLastError(ERROR_INVALID_PARAMETER);
                return nullptr;
            }
        }
        return ActivateWindow(window);
    });
}

HWND WINAPI GetActiveWindow()
{
    Lock lock(UserMutex());
    return LiveOrNull(CurrentQueue(lock)->active);
}

HWND WINAPI SetFocus(HWND window)
{
    return Guarded<HWND>(nullptr, [&] { return SetFocusTo(window); });
}

HWND WINAPI GetFocus()
{
    Lock lock(UserMutex());
    return LiveOrNull(CurrentQueue(lock)->focus);
}
