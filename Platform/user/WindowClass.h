// Registered window classes. Names compare without regard to letter case; a
// class may also be named by the atom RegisterClassW returned for it. The
// dialog templates' predefined control atoms (0x80 button ... 0x85 combo
// box) name the classes the controls area registers.
#pragma once

#include <map>
#include <memory>
#include <string>

#include "winerror.h"
#include "winbase.h"
#include "wingdi.h"
#include "winuser.h"

namespace nimbrel::user {

struct WindowClass {
    std::u16string name;
    ATOM atom = 0;
    UINT style = 0;
    WNDPROC proc = nullptr;
    int classExtra = 0;
    int windowExtra = 0;
    HINSTANCE instance = nullptr;
    HICON icon = nullptr;
    HCURSOR cursor = nullptr;
    HBRUSH background = nullptr;
    std::u16string menuName;
    WORD menuId = 0;  // when the menu is named by a number
    int windows = 0;  // live windows of the class
};

// All classes of the process; every member needs the user lock.
class ClassTable {
public:
    static ClassTable& Get();

    // Null with the error code in *error when the class cannot be registered.
    std::shared_ptr<WindowClass> Register(const WNDCLASSW& info, DWORD* error);
    // A name, an atom made with MAKEINTATOM, or a dialog template's
    // predefined control atom.
    std::shared_ptr<WindowClass> Find(LPCWSTR nameOrAtom) const;
    std::shared_ptr<WindowClass> FindByName(std::u16string_view name) const;
    // ERROR_SUCCESS, ERROR_CLASS_DOES_NOT_EXIST or ERROR_CLASS_HAS_WINDOWS.
    DWORD Unregister(LPCWSTR nameOrAtom);

private:
    std::map<std::u16string, std::shared_ptr<WindowClass>> byFoldedName_;
    ATOM nextAtom_ = 0xC000;
};

// A text argument that is a number (MAKEINTRESOURCE, MAKEINTATOM) rather
// than a pointer.
inline bool IsIntegerName(LPCWSTR name)
{
    return (reinterpret_cast<ULONG_PTR>(name) >> 16) == 0;
}

}  // namespace nimbrel::user
