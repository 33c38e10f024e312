/*
 * Keeps one rectangle per window that must be painted again, and picks the next window to paint.
 * Invalidating clips to the client area, grows the rectangle and wakes the window's thread;
 * validating clears it only when it is wholly covered. NextWindowToPaint then searches the window
 * tree for an invalid window of the given queue.
 */
#include "user/UpdateRegion.h"

#include <algorithm>

#include "user/ThreadQueue.h"
#include "user/Window.h"
#include "user/WindowTable.h"

namespace nimbrel::user {
namespace {

bool Empty(const RECT& r)
{
    return r.right <= r.left || r.bottom <= r.top;
}

RECT Intersect(const RECT& a, const RECT& b)
{
    // Areas that do not meet come out inverted, which Empty recognises: 0 to 10 and 20 to 30 give
    // left 20 and right 10.
    return RECT{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
        std::min(a.bottom, b.bottom)};
}

// Neither argument may be empty, because an all-zero rectangle would stretch the result to the
// origin.
RECT Union(const RECT& a, const RECT& b)
{
    return RECT{std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
        std::max(a.bottom, b.bottom)};
}

bool Contains(const RECT& outer, const RECT& inner)
{
    return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right &&
           inner.bottom <= outer.bottom;
}

}  // namespace

void InvalidateLocked(Window& window, const RECT* rect, bool erase)
{
    const RECT client{0, 0, window.Width(), window.Height()};
    const RECT area = rect ? Intersect(*rect, client) : client;
    if (Empty(area))
        return;
    // The old rectangle counts only while invalid is set. Adding 50,50,60,60 to 0,0,10,10 gives
    // 0,0,60,60, so the gap between them is painted too.
    window.update = window.invalid ? Union(window.update, area) : area;
    window.invalid = true;
    ++window.invalidations;
    // Once asked for, erasing stays due until the area is validated, even if later calls pass
    // false.
    window.erase = window.erase || erase;
    window.queue->Wake();
}

void InvalidateTreeLocked(Window& window, bool erase)
{
    InvalidateLocked(window, nullptr, erase);
    auto& table = WindowTable::Get();
    for (HWND hwnd : window.children) {
        if (auto child = table.Find(hwnd))
            InvalidateTreeLocked(*child, erase);
    }
}

void InvalidateUnderLocked(const Window& window, const RECT& rectInParent)
{
    auto& table = WindowTable::Get();
    const auto parent = table.Parent(window);
    if (!parent)
        return;
    InvalidateLocked(*parent, &rectInParent, true);
    // Siblings that overlap the area are drawn again over the parent.
    for (HWND hwnd : parent->children) {
        const auto sibling = table.Find(hwnd);
        if (!sibling || sibling.get() == &window)
            continue;
        RECT overlap = Intersect(sibling->rect, rectInParent);
        if (Empty(overlap))
            continue;
        // From the parent's coordinates to the sibling's own: with the sibling's left at 100, an
        // overlap starting at 120 starts at 20.
        OffsetRect(&overlap, -sibling->rect.left, -sibling->rect.top);
        InvalidateLocked(*sibling, &overlap, true);
    }
}

void ValidateLocked(Window& window, const RECT* rect)
{
    if (!window.invalid)
        return;
    if (!rect || Contains(*rect, window.update)) {
        window.invalid = false;
        window.erase = false;
        window.update = RECT{};
    }
    // A part of the area stays invalid: the area is one rectangle, so it
    // keeps covering the rest.
}

bool IsDrawable(const Window& window)
{
    auto& table = WindowTable::Get();
    const Window* current = &window;
    std::shared_ptr<Window> holder;
    while (current) {
        if (!current->IsVisibleSelf() || !current->redraw)
            return false;
        // The holder owns the parent that current points to, so it stays alive for the next round.
        holder = table.Parent(*current);
        current = holder.get();
    }
    return true;
}

namespace {

HWND FirstToPaint(const std::shared_ptr<Window>& window, ThreadQueue& queue, HWND filter)
{
    auto& table = WindowTable::Get();
    // A hidden window, or one with drawing off, keeps everything below it from being painted as
    // well.
    if (!window->IsVisibleSelf() || !window->redraw)
        return nullptr;
    // A window that fails this test is not the end of the branch, since a child may belong to the
    // queue or match the filter.
    if (window->invalid && window->queue.get() == &queue && (!filter || table.IsDescendant(filter, window->handle)))
        return window->handle;
    // Children are stored topmost first, so the reverse walk starts with the lowest.
    for (auto it = window->children.rbegin(); it != window->children.rend(); ++it) {
        if (auto child = table.Find(*it)) {
            if (HWND found = FirstToPaint(child, queue, filter))
                return found;
        }
    }
    return nullptr;
}

}  // namespace

HWND NextWindowToPaint(ThreadQueue& queue, HWND filter)
{
    auto& table = WindowTable::Get();
    const auto& topLevel = table.TopLevel();
    for (auto it = topLevel.rbegin(); it != topLevel.rend(); ++it) {
        if (auto window = table.Find(*it)) {
            if (HWND found = FirstToPaint(window, queue, filter))
                return found;
        }
    }
    return nullptr;
}

}  // namespace nimbrel::user
