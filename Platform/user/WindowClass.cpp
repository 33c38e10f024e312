/*
 * Registers, finds and removes the window classes of the process. The map is keyed by case-folded
 * name only, so an atom is first tried as a predefined control atom, which leads to a name, and
 * otherwise searched for entry by entry. Errors are returned to the caller as codes or null, and
 * the thread's last error is not set here.
 */
#include "user/WindowClass.h"

#include "kernel/Unicode.h"

namespace nimbrel::user {
namespace {

// The classes a dialog template names by atom.
const char16_t* PredefinedClassName(WORD atom)
{
    switch (atom) {
    case 0x80: return u"BUTTON";
    case 0x81: return u"EDIT";
    case 0x82: return u"STATIC";
    case 0x83: return u"LISTBOX";
    case 0x84: return u"SCROLLBAR";
    case 0x85: return u"COMBOBOX";
    default: return nullptr;
    }
}

}  // namespace

ClassTable& ClassTable::Get()
{
    static auto* table = new ClassTable;
    return *table;
}

std::shared_ptr<WindowClass> ClassTable::Register(const WNDCLASSW& info, DWORD* error)
{
    // The order matters: a null or numeric name must be ruled out before its first character is
    // read.
    if (!info.lpszClassName || IsIntegerName(info.lpszClassName) || !info.lpszClassName[0] || !info.lpfnWndProc ||
        info.cbClsExtra < 0 || info.cbWndExtra < 0 || info.cbClsExtra > 40000 || info.cbWndExtra > 40000) {
        *error = ERROR_INVALID_PARAMETER;
        return nullptr;
    }
    const std::u16string name(info.lpszClassName);
    const std::u16string folded = kernel::FoldCase(name);
    // Names differing only in case collide, so "Edit" is refused once "EDIT" is registered.
    if (byFoldedName_.count(folded)) {
        *error = ERROR_CLASS_ALREADY_EXISTS;
        return nullptr;
    }
    // Atoms run from 0xC000 to 0xFFFE and are not given out again after Unregister, so
    // registration stops here instead of wrapping to 0.
    if (nextAtom_ == 0xFFFF) {
        *error = ERROR_NOT_ENOUGH_MEMORY;
        return nullptr;
    }
    auto windowClass = std::make_shared<WindowClass>();
    windowClass->name = name;
    windowClass->atom = nextAtom_++;
    windowClass->style = info.style;
    windowClass->proc = info.lpfnWndProc;
    windowClass->classExtra = info.cbClsExtra;
    windowClass->windowExtra = info.cbWndExtra;
    windowClass->instance = info.hInstance;
    windowClass->icon = info.hIcon;
    windowClass->cursor = info.hCursor;
    windowClass->background = info.hbrBackground;
    // A menu given as number 101 sets menuId to 101 and leaves menuName empty; copying it as text
    // would read from address 101.
    if (info.lpszMenuName && IsIntegerName(info.lpszMenuName))
        windowClass->menuId = static_cast<WORD>(reinterpret_cast<ULONG_PTR>(info.lpszMenuName));
    else if (info.lpszMenuName)
        windowClass->menuName = info.lpszMenuName;
    byFoldedName_[folded] = windowClass;
    return windowClass;
}

std::shared_ptr<WindowClass> ClassTable::Find(LPCWSTR nameOrAtom) const
{
    if (!nameOrAtom)
        return nullptr;
    if (!IsIntegerName(nameOrAtom))
        return FindByName(nameOrAtom);
    const auto atom = static_cast<WORD>(reinterpret_cast<ULONG_PTR>(nameOrAtom));
    // These atoms lie below 0xC000, so they cannot hide a registered one. The lookup still fails
    // if no class of that name is registered.
    if (const char16_t* predefined = PredefinedClassName(atom))
        return FindByName(predefined);
    for (const auto& [folded, windowClass] : byFoldedName_) {
        if (windowClass->atom == atom)
            return windowClass;
    }
    return nullptr;
}

std::shared_ptr<WindowClass> ClassTable::FindByName(std::u16string_view name) const
{
    const auto it = byFoldedName_.find(kernel::FoldCase(name));
    return it == byFoldedName_.end() ? nullptr : it->second;
}

DWORD ClassTable::Unregister(LPCWSTR nameOrAtom)
{
    const auto windowClass = Find(nameOrAtom);
    if (!windowClass)
        return ERROR_CLASS_DOES_NOT_EXIST;
    // The count is kept by window creation and destruction, not by this table.
    if (windowClass->windows > 0)
        return ERROR_CLASS_HAS_WINDOWS;
    byFoldedName_.erase(kernel::FoldCase(windowClass->name));
    return ERROR_SUCCESS;
}

}  // namespace nimbrel::user
