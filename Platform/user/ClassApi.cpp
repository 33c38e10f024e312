// Registering window classes.
#include "winbase.h"
#include "wingdi.h"
#include "winuser.h"

#include "user/ApiGuard.h"
#include "user/UserLock.h"
#include "user/WindowClass.h"

using namespace nimbrel::user;

ATOM WINAPI RegisterClassW(const WNDCLASSW* windowClass)
{
    return Guarded<ATOM>(0, [&]() -> ATOM {
        if (!windowClass) {
            SetLastError(ERROR_INVALID_PARAMETER);
            return 0;
        }
        // Held until the atom has been read, so the class cannot be unregistered in between by
        // another thread using this lock.
        Lock lock(UserMutex());
        DWORD error = ERROR_SUCCESS;
        // On failure the result is empty and the reason is in error, which becomes the last error.
        const auto registered = ClassTable::Get().Register(*windowClass, &error);
        if (!registered) {
            SetLastError(error);
            return 0;
        }
        return registered->atom;
    });
}

BOOL WINAPI UnregisterClassW(LPCWSTR className, HINSTANCE instance)
{
    (void)instance;  // class names are unique in the process
    return Guarded<BOOL>(FALSE, [&]() -> BOOL {
        Lock lock(UserMutex());
        // Unregister returns its error code directly; ERROR_SUCCESS means the class is gone.
        const DWORD error = ClassTable::Get().Unregister(className);
        if (error != ERROR_SUCCESS) {
            SetLastError(error);
            return FALSE;
        }
        return TRUE;
    });
}

BOOL WINAPI GetClassInfoW(HINSTANCE instance, LPCWSTR className, LPWNDCLASSW windowClass)
{
    (void)instance;
    return Guarded<BOOL>(FALSE, [&]() -> BOOL {
        if (!windowClass) {
            SetLastError(ERROR_INVALID_PARAMETER);
            return FALSE;
        }
        Lock lock(UserMutex());
        const auto found = ClassTable::Get().Find(className);
        if (!found) {
            SetLastError(ERROR_CLASS_DOES_NOT_EXIST);
            return FALSE;
        }
        windowClass->style = found->style;
        windowClass->lpfnWndProc = found->proc;
        windowClass->cbClsExtra = found->classExtra;
        windowClass->cbWndExtra = found->windowExtra;
        windowClass->hInstance = found->instance;
        windowClass->hIcon = found->icon;
        windowClass->hCursor = found->cursor;
        windowClass->hbrBackground = found->background;
        // A numeric menu is returned as an integer in pointer form, so menuId 5 gives the pointer
        // value 5. A named menu points into the class's own string: the caller must not free it,
        // nor use it after the class is gone. With neither, the field is null.
        windowClass->lpszMenuName = found->menuId ? reinterpret_cast<LPCWSTR>(static_cast<ULONG_PTR>(found->menuId))
                                                  : (found->menuName.empty() ? nullptr : found->menuName.c_str());
        // This is the caller's own pointer handed back, so it lives only as long as the caller's
        // name does.
        windowClass->lpszClassName = className;
        return TRUE;
    });
}
