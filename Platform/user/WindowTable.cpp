/*
 * Keeps the process's windows in a map from handle value to window, which holds them alive, while
 * the z-order and the child lists hold bare handles. Those handles are resolved through Find, so
 * one that is no longer in the map yields null and is skipped. Insert and Remove keep the map and
 * the lists in step, and the tree walks follow parent and children links, not ownership. The table
 * does no locking itself; its callers hold the user lock throughout.
 */
#include "user/WindowTable.h"

#include <unistd.h>

#include <algorithm>

#include "user/ThreadQueue.h"
#include "user/WindowClass.h"
#include "user/WindowEvents.h"

namespace nimbrel::user {
namespace {

constexpr std::uint64_t ProcessPart(DWORD pid)
{
    return static_cast<std::uint64_t>(pid) << 32;
}

bool IsTopmost(const Window& window)
{
    return (window.exStyle & WS_EX_TOPMOST) != 0;
}

}  // namespace

std::uint64_t HandleValue(HWND hwnd)
{
    return reinterpret_cast<std::uint64_t>(hwnd);
}

DWORD HandleProcessId(HWND hwnd)
{
    return static_cast<DWORD>(HandleValue(hwnd) >> 32);
}

bool IsLocalHandle(HWND hwnd)
{
    return HandleProcessId(hwnd) == static_cast<DWORD>(getpid());
}

// Small negative special handles such as HWND_TOPMOST (-1) have 0xFFFFFFFF in the upper half, and
// other special values have 0 there, so both are ruled out. A lower half of 0 is refused too,
// since Insert gives out no such serial.
bool IsRemoteHandle(HWND hwnd)
{
    const DWORD pid = HandleProcessId(hwnd);
    return pid != 0 && pid != 0xFFFFFFFF && pid != static_cast<DWORD>(getpid()) &&
           static_cast<std::uint32_t>(HandleValue(hwnd)) != 0;
}

WindowTable& WindowTable::Get()
{
    // The table is allocated once and not deleted, so it stays usable while static objects are
    // destroyed at exit.
    static auto* table = new WindowTable;
    return *table;
}

std::shared_ptr<Window> WindowTable::Find(HWND hwnd, bool setError) const
{
    const auto it = windows_.find(HandleValue(hwnd));
    if (it != windows_.end())
        return it->second;
    if (setError)
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return nullptr;
}

HWND WindowTable::Insert(const std::shared_ptr<Window>& window)
{
    const std::uint64_t processPart = ProcessPart(static_cast<DWORD>(getpid()));
    std::uint64_t value;
    // Process 5 gets 0x500000001 as its first handle. The serial skips 0 when it wraps, and the
    // loop passes over values still held by live windows.
    do {
        ++nextSerial_;
        if (nextSerial_ == 0)
            ++nextSerial_;
        value = processPart | nextSerial_;
    } while (windows_.count(value));
    window->handle = reinterpret_cast<HWND>(value);
    windows_[value] = window;
    if (window->IsChild()) {
        // Children are linked at the bottom, so the first-made control of a
        // dialog is the first child and the first in tab order.
        if (auto parent = Find(window->parent))
            parent->children.push_back(window->handle);
        return window->handle;
    }
    topLevel_.insert(topLevel_.begin(), window->handle);
    // A new window enters at the very front, and Restack then moves it behind the topmost windows
    // unless it is topmost itself.
    Restack();
    return window->handle;
}

void WindowTable::Remove(const Window& window)
{
    if (window.IsChild()) {
        if (auto parent = Find(window.parent))
            std::erase(parent->children, window.handle);
    } else {
        std::erase(topLevel_, window.handle);
    }
    // Cleared so that the foreground does not name a window that is gone.
    if (foreground == window.handle)
        foreground = nullptr;
    windows_.erase(HandleValue(window.handle));
}

void WindowTable::BringToTop(HWND hwnd)
{
    const auto window = Find(hwnd);
    if (!window)
        return;
    if (window->IsChild()) {
        if (auto parent = Find(window->parent)) {
            std::erase(parent->children, hwnd);
            parent->children.insert(parent->children.begin(), hwnd);
        }
        return;
    }
    std::erase(topLevel_, hwnd);
    topLevel_.insert(topLevel_.begin(), hwnd);
    // Owned windows stay in front of their owner.
    std::vector<HWND> owned;
    // The owned windows are collected first because each recursive call reorders topLevel_.
    // Raising them from last to first keeps their order: with A and B owned by O, [O, A, B]
    // becomes [B, O, A] and then [A, B, O].
    for (HWND other : topLevel_) {
        if (auto candidate = Find(other); candidate && candidate->owner == hwnd)
            owned.push_back(other);
    }
    for (auto it = owned.rbegin(); it != owned.rend(); ++it)
        BringToTop(*it);
    Restack();
}

void WindowTable::SendToBottom(HWND hwnd)
{
    const auto window = Find(hwnd);
    if (!window)
        return;
    if (window->IsChild()) {
        if (auto parent = Find(window->parent)) {
            std::erase(parent->children, hwnd);
            parent->children.push_back(hwnd);
        }
        return;
    }
    std::erase(topLevel_, hwnd);
    topLevel_.push_back(hwnd);
    // A topmost window sent to the bottom therefore ends as the last of the topmost band, still
    // above the ordinary windows.
    Restack();
}

void WindowTable::Restack()
{
    // The partition is stable, so the order within each band is kept: with T topmost, [A, T, B]
    // becomes [T, A, B].
    std::stable_partition(topLevel_.begin(), topLevel_.end(), [this](HWND hwnd) {
        const auto window = Find(hwnd);
        return window && IsTopmost(*window);
    });
}

std::vector<std::shared_ptr<Window>> WindowTable::All() const
{
    std::vector<std::shared_ptr<Window>> all;
    all.reserve(windows_.size());
    for (const auto& [value, window] : windows_)
        all.push_back(window);
    return all;
}

std::shared_ptr<Window> WindowTable::Parent(const Window& window) const
{
    return window.IsChild() ? Find(window.parent) : nullptr;
}

HWND WindowTable::TopLevelOf(HWND hwnd) const
{
    auto window = Find(hwnd);
    while (window && window->IsChild()) {
        auto parent = Find(window->parent);
        // A child whose parent is no longer in the table ends the climb and is itself returned.
        if (!parent)
            break;
        window = parent;
    }
    return window ? window->handle : nullptr;
}

bool WindowTable::IsDescendant(HWND ancestor, HWND hwnd) const
{
    if (!ancestor)
        return false;
    auto window = Find(hwnd);
    while (window) {
        if (window->handle == ancestor)
            return true;
        window = Parent(*window);
    }
    return false;
}

bool WindowTable::IsVisibleChain(const Window& window) const
{
    const Window* current = &window;
    std::shared_ptr<Window> holder;
    while (current) {
        if (!current->IsVisibleSelf())
            return false;
        // The holder keeps the parent alive while current points to it.
        holder = Parent(*current);
        current = holder.get();
    }
    return true;
}

POINT WindowTable::ClientOrigin(const Window& window) const
{
    // Each rectangle is relative to the parent's, so the offsets add up: a child at (10, 20) in a
    // window at (100, 50) starts at (110, 70).
    POINT origin{window.rect.left, window.rect.top};
    for (auto parent = Parent(window); parent; parent = Parent(*parent)) {
        origin.x += parent->rect.left;
        origin.y += parent->rect.top;
    }
    return origin;
}

RECT WindowTable::ScreenRect(const Window& window) const
{
    const POINT origin = ClientOrigin(window);
    return RECT{origin.x, origin.y, origin.x + window.Width(), origin.y + window.Height()};
}

void WindowTable::CollectDescendants(const Window& window, std::vector<std::shared_ptr<Window>>& out) const
{
    // Walks the children backwards, since the front of the list is the top of the z-order.
    for (auto it = window.children.rbegin(); it != window.children.rend(); ++it) {
        if (auto child = Find(*it)) {
            out.push_back(child);
            CollectDescendants(*child, out);
        }
    }
}

std::vector<std::shared_ptr<Window>> WindowTable::Tree(const std::shared_ptr<Window>& window) const
{
    std::vector<std::shared_ptr<Window>> tree{window};
    for (std::size_t i = 0; i < tree.size(); ++i) {
        std::vector<std::shared_ptr<Window>> children;
        for (HWND hwnd : tree[i]->children) {
            if (auto child = Find(hwnd))
                children.push_back(child);
        }
        // Inserting the children right after their parent gives a depth-first order: for R with
        // children A and B, and C below A, the list grows from [R] to [R, A, B] and then [R, A, C,
        // B].
        tree.insert(tree.begin() + static_cast<std::ptrdiff_t>(i) + 1, children.begin(), children.end());
    }
    return tree;
}

void ForgetThreadWindows(Lock& lock, ThreadQueue& queue)
{
    auto& table = WindowTable::Get();
    bool forgot = false;
    // Children go with their parents, so forget the roots of the thread's
    // trees and everything below them.
    for (const auto& window : table.All()) {
        if (window->queue.get() != &queue)
            continue;
        // A window under a parent of the same thread is covered by that parent's tree. One whose
        // parent belongs to another thread is a root here.
        if (auto parent = table.Parent(*window); parent && parent->queue.get() == &queue)
            continue;
        std::vector<std::shared_ptr<Window>> tree{window};
        table.CollectDescendants(*window, tree);
        // Runs from the end so that descendants are removed before their parents, each of which
        // must still be in the table for Remove to unlink the child. The loop over All() is
        // unaffected, as that is a copy.
        for (auto it = tree.rbegin(); it != tree.rend(); ++it) {
            if ((*it)->windowClass)
                --(*it)->windowClass->windows;
            table.Remove(**it);
        }
        forgot = true;
    }
    for (auto& sent : queue.incoming) {
        // Senders waiting for an answer are marked done and failed before they are woken, so they
        // do not wait for a thread that will not reply.
        sent->done = true;
        sent->failed = true;
        if (sent->waiter)
            sent->waiter->Wake();
    }
    queue.incoming.clear();
    queue.timers.clear();
    if (forgot)
        WindowsChanged(lock);
}

}  // namespace nimbrel::user
