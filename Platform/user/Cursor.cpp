/*
 * Draws the two system cursors, an hourglass and an arrow, and remembers which one is set. State
 * makes both icons on first use and keeps them for the life of the process. SetCursor changes the
 * current one and marks the windows changed; the compositor then asks WaitCursorShown and
 * WaitCursorIcon whether and what to draw.
 */
#include "user/Cursor.h"

#include <cmath>
#include <vector>

#include "gdi/DeviceMetrics.h"
#include "gdi/Surface.h"
#include "user/ApiGuard.h"
#include "user/WindowEvents.h"

namespace nimbrel::user {
namespace {

// The current cursor is null, arrow or wait, as SetCursor refuses other handles.
struct Cursors {
    HCURSOR arrow = nullptr;
    HCURSOR wait = nullptr;
    HCURSOR current = nullptr;
};

// An hourglass: a dark outline with sand in the lower half.
HICON MakeHourglass(int size)
{
    std::vector<std::uint32_t> pixels(std::size_t(size) * size, 0);
    const int half = size / 2;
    for (int y = 0; y < size; ++y) {
        const int distance = std::abs(y - half);               // 0 at the waist
        // With size 20 the inset is 0 at the top row, giving columns 1 to 18, and 10 * 2 / 3 = 6
        // at the waist, giving columns 7 to 12. Pixels outside stay 0.
        const int inset = (half - distance) * 2 / 3;            // the glass narrows towards the middle
        const int left = inset + 1, right = size - 2 - inset;
        for (int x = left; x <= right; ++x) {
            const bool edge = x == left || x == right || y == 0 || y == size - 1;
            const bool sand = y > half + 1 && !edge;
            std::uint32_t color = 0;
            if (edge)
                color = 0xFF202020;
            else if (sand)
                color = 0xFFD0A040;
            else
                color = 0xFFFFFFFF;
            pixels[std::size_t(y) * size + x] = color;
        }
    }
    return gdi::CreateIconFromPixels(size, size, pixels.data());
}

HCURSOR MakeArrow(int size)
{
    std::vector<std::uint32_t> pixels(std::size_t(size) * size, 0);
    for (int y = 0; y < size; ++y) {
        // Row y reaches to column y / 2 + y / 4, each rounded down: row 10 ends at 5 + 2 = 7, with
        // columns 0 and 7 black and white between.
        for (int x = 0; x <= y / 2 + y / 4 && x < size; ++x)
            pixels[std::size_t(y) * size + x] = (x == 0 || x == y / 2 + y / 4) ? 0xFF000000 : 0xFFFFFFFF;
    }
    return gdi::CreateIconFromPixels(size, size, pixels.data());
}

// The lock parameter makes callers show that they hold UserMutex, which guards the current cursor.
Cursors& State(Lock& lock)
{
    (void)lock;
    static auto* cursors = [] {
        auto* made = new Cursors;
        const int size = gdi::ScaleToScreen(20);
        made->wait = MakeHourglass(size);
        made->arrow = MakeArrow(size);
        return made;
    }();
    return *cursors;
}

}  // namespace

bool WaitCursorShown(Lock& lock)
{
    auto& cursors = State(lock);
    // The null test comes first, so an hourglass that could not be made does not count as shown
    // when no cursor is set.
    return cursors.current && cursors.current == cursors.wait;
}

HICON WaitCursorIcon(Lock& lock)
{
    return State(lock).wait;
}

}  // namespace nimbrel::user

using namespace nimbrel::user;

HCURSOR WINAPI LoadCursorW(HINSTANCE instance, LPCWSTR name)
{
    return Guarded<HCURSOR>(nullptr, [&]() -> HCURSOR {
        if (instance) {
            // Resource files hold no cursors; only the system's exist.
            SetLastError(ERROR_RESOURCE_TYPE_NOT_FOUND);
            return nullptr;
        }
        Lock lock(UserMutex());
        auto& cursors = State(lock);
        // Names are compared as pointers, because the IDC values are integers in pointer form.
        // Both waiting cursors share the hourglass.
        if (name == IDC_WAIT || name == IDC_APPSTARTING)
            return cursors.wait;
        if (name == IDC_ARROW)
            return cursors.arrow;
        SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
        return nullptr;
    });
}

HCURSOR WINAPI SetCursor(HCURSOR cursor)
{
    return Guarded<HCURSOR>(nullptr, [&]() -> HCURSOR {
        Lock lock(UserMutex());
        auto& cursors = State(lock);
        // Null is accepted and removes the cursor.
        if (cursor && cursor != cursors.wait && cursor != cursors.arrow) {
            SetLastError(ERROR_INVALID_CURSOR_HANDLE);
            return nullptr;
        }
        const HCURSOR previous = cursors.current;
        // Setting the same cursor again asks for no new frame, so repeated calls cost no redraw.
        if (previous != cursor) {
            cursors.current = cursor;
            WindowsChanged(lock);
        }
        return previous;
    });
}

HCURSOR WINAPI GetCursor()
{
    Lock lock(UserMutex());
    return State(lock).current;
}
