/*
 * Hands out contexts that draw into the one surface a top-level window shares with its children,
 * and takes them back. Making one creates the surface and the window's text recorder on first use,
 * works out the clip and acquires the pixels. The entry filed under the handle lets the release
 * undo that same acquisition. Both entry points hold the user lock throughout, and the map relies
 * on it.
 */
#include "user/DeviceContexts.h"

#include <algorithm>
#include <map>
#include <memory>

#include "display/Screen.h"
#include "gdi/Surface.h"
#include "user/UserLock.h"
#include "user/Window.h"
#include "user/WindowEvents.h"
#include "user/WindowSurface.h"
#include "user/WindowTable.h"
#include "user/WindowTextRecorder.h"

namespace nimbrel::user {
namespace {

// Holds references so that the surface and the recorder, which the context is given as plain
// pointers, stay alive for as long as the context is out.
struct ContextEntry {
    std::shared_ptr<WindowSurface> surface;  // null for the screen
    std::shared_ptr<WindowTextRecorder> recorder;
};

std::map<HDC, ContextEntry>& Contexts()
{
    static auto* contexts = new std::map<HDC, ContextEntry>;
    return *contexts;
}

RECT Intersect(const RECT& a, const RECT& b)
{
    RECT r{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right), std::min(a.bottom, b.bottom)};
    // Rectangles that do not meet give an empty one, not an inverted one: left 50 with right 30
    // becomes right 50.
    if (r.right < r.left)
        r.right = r.left;
    if (r.bottom < r.top)
        r.bottom = r.top;
    return r;
}

HDC MakeScreenContext()
{
    const RECT screen = display::Layout().screen;
    const HDC dc = gdi::CreateDeviceContext(&display::ScreenSurface(), POINT{0, 0}, screen, nullptr);
    if (dc)
        Contexts()[dc] = ContextEntry{};
    return dc;
}

}  // namespace

HDC MakeWindowContext(HWND hwnd, const RECT* area)
{
    Lock lock(UserMutex());
    if (!hwnd)
        return MakeScreenContext();
    auto& table = WindowTable::Get();
    const auto window = table.Find(hwnd, true);
    if (!window)
        return nullptr;
    const auto top = table.Find(table.TopLevelOf(hwnd));
    if (!top)
        return nullptr;
    if (!top->surface)
        top->surface = std::make_shared<WindowSurface>();
    if (!window->recorder)
        window->recorder = std::make_shared<WindowTextRecorder>();

    // Surface coordinates are the top-level window's client coordinates.
    const POINT topOrigin = table.ClientOrigin(*top);
    auto toSurface = [&](const Window& w) {
        const POINT origin = table.ClientOrigin(w);
        return RECT{origin.x - topOrigin.x, origin.y - topOrigin.y, origin.x - topOrigin.x + w.Width(),
            origin.y - topOrigin.y + w.Height()};
    };
    const RECT own = toSurface(*window);
    RECT clip = own;
    for (auto parent = table.Parent(*window); parent; parent = table.Parent(*parent))
        clip = Intersect(clip, toSurface(*parent));
    // The area moves from client to surface coordinates: with own.left 10, an area from 5 to 20
    // covers 15 to 30. Intersecting keeps it from widening the clip.
    if (area)
        clip = Intersect(clip, RECT{own.left + area->left, own.top + area->top, own.left + area->right,
                                   own.top + area->bottom});

    const auto surface = top->surface;
    gdi::Surface* pixels = surface->Acquire(top->Width(), top->Height());
    const HDC dc = gdi::CreateDeviceContext(pixels, POINT{own.left, own.top}, clip, window->recorder.get());
    if (!dc) {
        // The Acquire above needs its Release even when no context came of it.
        surface->Release();
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }
    Contexts()[dc] = ContextEntry{surface, window->recorder};
    return dc;
}

bool ReleaseWindowContext(HDC dc)
{
    Lock lock(UserMutex());
    const auto it = Contexts().find(dc);
    if (it == Contexts().end())
        return false;
    // Copied before the erase, so the surface is still held when its Release runs, after the
    // context on its pixels is gone.
    const ContextEntry entry = it->second;
    Contexts().erase(it);
    gdi::DestroyDeviceContext(dc);
    if (entry.surface)
        entry.surface->Release();
    WindowsChanged(lock);
    return true;
}

}  // namespace nimbrel::user
