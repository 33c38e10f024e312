// GetWindowLong / SetWindowLong and their pointer-sized forms.
#include <cstring>
#include <optional>

#include "winbase.h"
#include "wingdi.h"
#include "winuser.h"

#include "user/ApiGuard.h"
#include "user/DialogState.h"
#include "user/Window.h"
#include "user/WindowEvents.h"
#include "user/WindowTable.h"

using namespace nimbrel::user;

namespace {

// Slots that hold a pointer or a handle: the 32-bit functions refuse them.
bool IsPointerSlot(const Window& window, int index)
{
    // The dialog test matters because these DWL_ indexes are plain offsets into the extra bytes of
    // a window without dialog state, and there the 32-bit functions may use them.
    return index == GWL_WNDPROC || index == GWL_HINSTANCE || index == GWL_HWNDPARENT ||
           (window.dialog && index == DWL_DLGPROC);
}

bool IsDialogSlot(const Window& window, int index)
{
    return window.dialog && (index == DWL_MSGRESULT || index == DWL_DLGPROC || index == DWL_USER);
}

// The sign test comes first because the cast would let some negative indexes through: -4 becomes a
// huge unsigned value, and adding 4 wraps it to 0. With 8 extra bytes, a 4-byte value fits at
// index 4 (4 + 4 <= 8) but not at 5.
bool ExtraFits(const Window& window, int index, std::size_t size)
{
    return index >= 0 && static_cast<std::size_t>(index) + size <= window.extra.size();
}

std::optional<LONG_PTR> Read(const Window& window, int index, std::size_t size)
{
    // Dialog slots are matched before the extra bytes, so on a dialog these indexes reach the
    // dialog state and not window.extra.
    if (IsDialogSlot(window, index)) {
        if (index == DWL_MSGRESULT)
            return window.dialog->msgResult;
        if (index == DWL_DLGPROC)
            return reinterpret_cast<LONG_PTR>(window.dialog->proc);
        return window.dialog->user;
    }
    switch (index) {
    case GWL_WNDPROC: return reinterpret_cast<LONG_PTR>(window.proc);
    case GWL_HINSTANCE: return reinterpret_cast<LONG_PTR>(window.instance);
    case GWL_HWNDPARENT: return reinterpret_cast<LONG_PTR>(window.IsChild() ? window.parent : window.owner);
    case GWL_ID: return window.id;
    // The cast to LONG makes a style with its top bit set come back as a negative number, the same
    // for the 32-bit and the pointer-sized getter.
    case GWL_STYLE: return static_cast<LONG>(window.style);
    case GWL_EXSTYLE: return static_cast<LONG>(window.exStyle);
    case GWL_USERDATA: return window.userData;
    default: break;
    }
    if (!ExtraFits(window, index, size))
        return std::nullopt;
    if (size == sizeof(LONG)) {
        LONG value;
        // Copied bytewise because the index is any byte offset and need not be aligned for the
        // type.
        std::memcpy(&value, window.extra.data() + index, sizeof value);
        return value;
    }
    LONG_PTR value;
    std::memcpy(&value, window.extra.data() + index, sizeof value);
    return value;
}

// Returns false when the slot refuses the value. The lock is needed just to report a changed style
// through WindowsChanged.
bool Write(Lock& lock, Window& window, int index, LONG_PTR value, std::size_t size)
{
    if (IsDialogSlot(window, index)) {
        if (index == DWL_MSGRESULT)
            window.dialog->msgResult = value;
        else if (index == DWL_DLGPROC)
            window.dialog->proc = reinterpret_cast<DLGPROC>(value);
        else
            window.dialog->user = value;
        return true;
    }
    switch (index) {
    case GWL_WNDPROC:
        // A window must keep a procedure to receive its messages, so null is refused and the old
        // one stays.
        if (!value)
            return false;
        window.proc = reinterpret_cast<WNDPROC>(value);
        return true;
    case GWL_HINSTANCE: window.instance = reinterpret_cast<HINSTANCE>(value); return true;
    case GWL_HWNDPARENT:
        // Only the owner of a top-level window can change this way.
        if (window.IsChild())
            return false;
        window.owner = reinterpret_cast<HWND>(value);
        return true;
    case GWL_ID: window.id = value; return true;
    case GWL_STYLE: {
        // Whether a window is a child is fixed when it is made.
        const DWORD childBit = window.style & WS_CHILD;
        // The caller's WS_CHILD bit is dropped and the present one put back: writing WS_VISIBLE to
        // a child leaves WS_VISIBLE | WS_CHILD.
        window.style = (static_cast<DWORD>(value) & ~WS_CHILD) | childBit;
        WindowsChanged(lock);
        return true;
    }
    case GWL_EXSTYLE: window.exStyle = static_cast<DWORD>(value); return true;
    case GWL_USERDATA: window.userData = value; return true;
    default: break;
    }
    if (!ExtraFits(window, index, size))
        return false;
    if (size == sizeof(LONG)) {
        // Narrowed first so that just the bytes of a LONG are written and those after them in the
        // extra memory stay as they were.
        const auto narrow = static_cast<LONG>(value);
        std::memcpy(window.extra.data() + index, &narrow, sizeof narrow);
    } else {
        std::memcpy(window.extra.data() + index, &value, sizeof value);
    }
    return true;
}

// A result of 0 can be a stored value or a failure. The last error is set here on failure and not
// cleared on success, so a caller that must tell them apart clears it beforehand.
LONG_PTR GetLong(HWND hwnd, int index, std::size_t size)
{
    Lock lock(UserMutex());
    const auto window = WindowTable::Get().Find(hwnd, true);
    if (!window)
        return 0;
    if (size == sizeof(LONG) && IsPointerSlot(*window, index)) {
        SetLastError(ERROR_INVALID_INDEX);
        return 0;
    }
    const auto value = Read(*window, index, size);
    if (!value) {
        SetLastError(ERROR_INVALID_INDEX);
        return 0;
    }
    return *value;
}

LONG_PTR SetLong(HWND hwnd, int index, LONG_PTR value, std::size_t size)
{
    Lock lock(UserMutex());
    const auto window = WindowTable::Get().Find(hwnd, true);
    if (!window)
        return 0;
    if (size == sizeof(LONG) && IsPointerSlot(*window, index)) {
        SetLastError(ERROR_INVALID_INDEX);
        return 0;
    }
    // Reading first yields the return value and also checks the index. An index outside the extra
    // bytes leaves previous empty, so Write is not called and the error is ERROR_INVALID_INDEX; a
    // null window procedure passes the read, is refused by Write and gives
    // ERROR_INVALID_PARAMETER.
    const auto previous = Read(*window, index, size);
    if (!previous || !Write(lock, *window, index, value, size)) {
        SetLastError(previous ? ERROR_INVALID_PARAMETER : ERROR_INVALID_INDEX);
        return 0;
    }
    return *previous;
}

}  // namespace

LONG WINAPI GetWindowLongW(HWND window, int index)
{
    // Slots wider than a LONG lose their upper half here: user data of 0x100000005 reads as 5.
    return Guarded<LONG>(0, [&] { return static_cast<LONG>(GetLong(window, index, sizeof(LONG))); });
}

LONG WINAPI SetWindowLongW(HWND window, int index, LONG value)
{
    // The value is sign-extended on its way to a pointer-sized slot, so user data set to -1 here
    // also reads as -1 through GetWindowLongPtrW.
    return Guarded<LONG>(0, [&] { return static_cast<LONG>(SetLong(window, index, value, sizeof(LONG))); });
}

LONG_PTR WINAPI GetWindowLongPtrW(HWND window, int index)
{
    return Guarded<LONG_PTR>(0, [&] { return GetLong(window, index, sizeof(LONG_PTR)); });
}

LONG_PTR WINAPI SetWindowLongPtrW(HWND window, int index, LONG_PTR value)
{
    return Guarded<LONG_PTR>(0, [&] { return SetLong(window, index, value, sizeof(LONG_PTR)); });
}
