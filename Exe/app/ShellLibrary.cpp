/*
 * Forwards two calls to shell functions that are looked up by ordinal at run time. Each wrapper
 * gets its pointer from LateBound, through its own pair of slots, and returns a fallback when
 * there is none.
 */
#include "app/ShellLibrary.h"

#include "app/LateBinding.h"

namespace {

constexpr LPCWSTR ShellLibraryName = u"aygshell";

LibrarySlot capabilityLibrary;
FunctionSlot capabilityFunction;
LibrarySlot instanceLibrary;
FunctionSlot instanceFunction;

}  // namespace

DWORD QueryShellCapability(DWORD mask)
{
    const auto query = LateBound<ShellCapabilityFunction>(
        capabilityLibrary, ShellLibraryName, capabilityFunction, ShellOrdinalCapability);
    // With 0 the Settings constructor leaves UnicodeSms false.
    if (!query)
        return 0;
    return query(mask);
}

HRESULT FindPreviousInstance(LPCWSTR windowClass, DWORD flags, HANDLE* handle, HWND* window, BOOL* found)
{
    const auto find = LateBound<PreviousInstanceFunction>(
        instanceLibrary, ShellLibraryName, instanceFunction, ShellOrdinalPreviousInstance);
    if (!find)
        return E_FAIL;
    return find(windowClass, flags, handle, window, found);
}
