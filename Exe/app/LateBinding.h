// Libraries that the program reaches at run time by name and export ordinal
// instead of linking against them: the utility library and two functions of
// the shell library. Each library and each function has a process-wide slot
// that starts empty and is never released.
#pragma once

#include "windows.h"

// A library loaded by name on first use; it stays loaded until the process
// ends.
struct LibrarySlot {
    HMODULE Handle = nullptr;
};

// One function of a library, resolved by ordinal on first use.
struct FunctionSlot {
    FARPROC Function = nullptr;
};

// The function with that export ordinal, or null. The library is loaded into
// its slot when the slot is empty; a failed load leaves it empty, so the next
// call tries again. A function that the loaded library does not export
// leaves its slot empty and is looked up again at the next call, without
// loading the library again.
FARPROC LateBinding(LibrarySlot& library, LPCWSTR libraryName, FunctionSlot& function, WORD ordinal);

// The same, as a pointer of the function's own type.
template <typename Function>
Function LateBound(LibrarySlot& library, LPCWSTR libraryName, FunctionSlot& function, WORD ordinal)
{
    // Through the generic function type, which converts to any other.
    using Generic = void (*)();
    return reinterpret_cast<Function>(reinterpret_cast<Generic>(LateBinding(library, libraryName, function, ordinal)));
}
