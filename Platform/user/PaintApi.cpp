// Painting: update areas, WM_PAINT and the device contexts of windows.
#include <algorithm>
#include <vector>

#include "winbase.h"
#include "wingdi.h"
#include "winuser.h"

#include "user/ApiGuard.h"
#include "user/DeviceContexts.h"
#include "user/DrawnTexts.h"
#include "user/MessageDelivery.h"
#include "user/ThreadQueue.h"
#include "user/UpdateRegion.h"
#include "user/Window.h"
#include "user/WindowTable.h"
#include "user/WindowTextRecorder.h"

using namespace nimbrel::user;

namespace {

bool Overlap(const RECT& a, const RECT& b)
{
    // Right and bottom edges lie outside a rectangle, so spans of 0 to 10 and 10 to 20 touch
    // without overlapping.
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

// Takes the update area off the window. The children under it are drawn
// again after it, since the window's painting covers them on the surface.
std::optional<RECT> TakeUpdateArea(HWND hwnd, bool& erase)
{
    Lock lock(UserMutex());
    auto& table = WindowTable::Get();
    const auto window = table.Find(hwnd, true);
    if (!window)
        return std::nullopt;
    // Copied before ValidateLocked drops it. A window that isn't waiting to be painted gives an
    // empty rectangle, which differs from nullopt, the sign for a window not found.
    const RECT area = window->invalid ? window->update : RECT{};
    erase = window->erase;
    ValidateLocked(*window, nullptr);
    // DispatchPaint compares this count to learn whether the procedure painted.
    ++window->paintCount;
    for (HWND childHandle : window->children) {
        const auto child = table.Find(childHandle);
        if (!child || !child->IsVisibleSelf() || !Overlap(child->rect, area))
            continue;
        // Moves the area from the window's coordinates into the child's. With an area of
        // (50,50)-(150,150) and a child at (100,80), the part is (-50,-30)-(50,70).
        RECT part{area.left - child->rect.left, area.top - child->rect.top, area.right - child->rect.left,
            area.bottom - child->rect.top};
        InvalidateLocked(*child, &part, true);
    }
    return area;
}

void InvalidateWindow(HWND hwnd, const RECT* rect, bool erase, bool children)
{
    Lock lock(UserMutex());
    const auto window = WindowTable::Get().Find(hwnd, true);
    if (!window)
        return;
    // The tree form takes no rectangle, so it serves only when the whole window is meant; with a
    // rectangle just the window itself is marked.
    if (children && !rect) {
        InvalidateTreeLocked(*window, erase);
        return;
    }
    InvalidateLocked(*window, rect, erase);
}

// Paints the window and then whatever below it waits to be painted.
void PaintNow(HWND hwnd)
{
    // The bound makes the call end even if a procedure invalidates its window each time it paints.
    for (int round = 0; round < 1000; ++round) {
        HWND next = nullptr;
        {
            // The block ends before the dispatch, because DispatchMessageW takes the lock itself.
            Lock lock(UserMutex());
            const auto queue = CurrentQueue(lock);
            next = NextWindowToPaint(*queue, hwnd);
        }
        if (!next)
            return;
        // Dispatched directly without passing through the queue, so messages waiting there aren't
        // overtaken by a fetch or lost. DispatchPaint still clears a window that ignores the
        // message, which lets the loop move on to the next one.
        MSG paint{next, WM_PAINT, 0, 0, 0, POINT{}};
        DispatchMessageW(&paint);
    }
}

}  // namespace

namespace nimbrel::user {

std::vector<gdi::DrawnText> DrawnTexts(HWND hwnd)
{
    std::shared_ptr<WindowTextRecorder> recorder;
    {
        Lock lock(UserMutex());
        const auto window = WindowTable::Get().Find(hwnd, true);
        if (!window)
            return {};
        // The shared pointer keeps the recorder alive once the lock is gone, even if the window is
        // destroyed before its texts are read.
        recorder = window->recorder;
    }
    return recorder ? recorder->Texts() : std::vector<gdi::DrawnText>{};
}

}  // namespace nimbrel::user

// Validates the window first and then hands out a context for the area taken. Whatever is
// invalidated from then on, even during the erase message, counts as new and leads to another
// WM_PAINT.
HDC WINAPI BeginPaint(HWND window, LPPAINTSTRUCT paint)
{
    return Guarded<HDC>(nullptr, [&]() -> HDC {
        if (!paint) {
            SetLastError(ERROR_INVALID_PARAMETER);
            return nullptr;
        }
        bool erase = false;
        const auto area = TakeUpdateArea(window, erase);
        if (!area)
            return nullptr;
        const HDC dc = MakeWindowContext(window, &*area);
        if (!dc)
            return nullptr;
        {
            // The lock was free since the area was taken, so the window is looked up again. The
            // recorder learns of the area before the background is erased, as that may already
            // draw.
            Lock lock(UserMutex());
            if (const auto found = WindowTable::Get().Find(window); found && found->recorder)
                found->recorder->BeginArea(*area);
        }
        *paint = PAINTSTRUCT{};
        paint->hdc = dc;
        paint->rcPaint = *area;
        paint->fErase = FALSE;
        // Sent with no lock held here, since the procedure runs inside. A nonzero answer means
        // that it erased the background; on 0 fErase stays TRUE and the caller has to do it.
        if (erase)
            paint->fErase = SendMessageW(window, WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc), 0) ? FALSE : TRUE;
        return dc;
    });
}

BOOL WINAPI EndPaint(HWND window, const PAINTSTRUCT* paint)
{
    (void)window;
    return Guarded<BOOL>(FALSE, [&]() -> BOOL {
        // Only the context is given back. The update area was already taken by BeginPaint, so an
        // area invalidated during painting survives this call.
        if (!paint || !ReleaseWindowContext(paint->hdc)) {
            SetLastError(ERROR_INVALID_PARAMETER);
            return FALSE;
        }
        return TRUE;
    });
}

HDC WINAPI GetDC(HWND window)
{
    return Guarded<HDC>(nullptr, [&] { return MakeWindowContext(window, nullptr); });
}

HDC WINAPI GetWindowDC(HWND window)
{
    return GetDC(window);
}

int WINAPI ReleaseDC(HWND window, HDC dc)
{
    (void)window;
    return Guarded<int>(0, [&] { return ReleaseWindowContext(dc) ? 1 : 0; });
}

BOOL WINAPI InvalidateRect(HWND window, const RECT* rect, BOOL erase)
{
    return Guarded<BOOL>(FALSE, [&]() -> BOOL {
        if (!window) {
            // Every window of the process.
            std::vector<HWND> all;
            {
                // The list is copied under the lock and walked without it, because
                // InvalidateWindow takes the lock for each window. Here rect and erase are
                // ignored: whole trees are marked, with erasing.
                Lock lock(UserMutex());
                all = WindowTable::Get().TopLevel();
            }
            for (HWND topLevel : all)
                InvalidateWindow(topLevel, nullptr, true, true);
            return TRUE;
        }
        if (!IsWindow(window)) {
            SetLastError(ERROR_INVALID_WINDOW_HANDLE);
            return FALSE;
        }
        InvalidateWindow(window, rect, erase != FALSE, false);
        return TRUE;
    });
}

BOOL WINAPI ValidateRect(HWND window, const RECT* rect)
{
    Lock lock(UserMutex());
    const auto found = WindowTable::Get().Find(window, true);
    if (!found)
        return FALSE;
    // A null rect is passed on as it is, the same call by which TakeUpdateArea clears the window.
    ValidateLocked(*found, rect);
    return TRUE;
}

BOOL WINAPI GetUpdateRect(HWND window, LPRECT rect, BOOL erase)
{
    (void)erase;  // the background is erased by BeginPaint
    Lock lock(UserMutex());
    const auto found = WindowTable::Get().Find(window, true);
    if (!found)
        return FALSE;
    // Reading doesn't validate: the area stays and WM_PAINT still comes. A window with nothing to
    // paint gives an empty rectangle and FALSE.
    if (rect)
        *rect = found->invalid ? found->update : RECT{};
    return found->invalid ? TRUE : FALSE;
}

BOOL WINAPI UpdateWindow(HWND window)
{
    return Guarded<BOOL>(FALSE, [&]() -> BOOL {
        {
            // The check has its own block so that the lock is free before PaintNow, which takes it
            // again in every round.
            Lock lock(UserMutex());
            const auto found = WindowTable::Get().Find(window, true);
            if (!found)
                return FALSE;
            if (found->queue != CurrentQueue(lock))
                return TRUE;  // its own thread paints it when it is idle
        }
        PaintNow(window);
        return TRUE;
    });
}

// The steps run in a fixed order: invalidate, validate, then paint at once. An area named by both
// of the first two flags is thus validated last, and the painting sees only what remains. A region
// is refused before anything changes.
BOOL WINAPI RedrawWindow(HWND window, const RECT* rect, HRGN region, UINT flags)
{
    return Guarded<BOOL>(FALSE, [&]() -> BOOL {
        if (region) {
            SetLastError(ERROR_INVALID_PARAMETER);
            return FALSE;
        }
        if (!IsWindow(window)) {
            SetLastError(ERROR_INVALID_WINDOW_HANDLE);
            return FALSE;
        }
        if (flags & RDW_INVALIDATE)
            InvalidateWindow(window, rect, (flags & RDW_ERASE) != 0, (flags & RDW_ALLCHILDREN) != 0);
        if (flags & RDW_VALIDATE)
            ValidateRect(window, rect);
        // Either flag paints fully through UpdateWindow, because erasing happens inside BeginPaint
        // and has no step of its own.
        if (flags & (RDW_UPDATENOW | RDW_ERASENOW))
            UpdateWindow(window);
        return TRUE;
    });
}
