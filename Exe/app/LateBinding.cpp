/*
 * Finds a library's export by ordinal and remembers both handles in the caller's slots.
 */
#include "app/LateBinding.h"

FARPROC LateBinding(LibrarySlot& library, LPCWSTR libraryName, FunctionSlot& function, WORD ordinal)
{
    if (!library.Handle) {
        library.Handle = LoadLibraryW(libraryName);
        if (!library.Handle)
            return nullptr;
    } else if (function.Function) {
        // A remembered function counts only while its library slot is filled.
        return function.Function;
    }
    function.Function = GetProcAddressW(library.Handle, MAKEINTRESOURCEW(ordinal));
    return function.Function;
}
