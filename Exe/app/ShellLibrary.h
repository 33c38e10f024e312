// The two functions of the shell library "aygshell" that the program reaches
// by ordinal: the capability query (366) and the single-instance function
// (209). Both are loaded on first use (LateBinding); each has its own slot
// for the library, so one failing to resolve does not affect the other.
#pragma once

#include "windows.h"

extern "C" {

// Ordinal 366: nonzero when the device has the capability named by the mask.
typedef DWORD(WINAPI* ShellCapabilityFunction)(DWORD mask);

// Ordinal 209: looks for an earlier instance of the program whose main window
// has the class. Gives a handle that the caller holds until it exits (and
// then closes), the earlier instance's main window and whether one exists.
typedef HRESULT(WINAPI* PreviousInstanceFunction)(
    LPCWSTR windowClass, DWORD flags, HANDLE* handle, HWND* window, BOOL* found);

}  // extern "C"

constexpr WORD ShellOrdinalCapability = 366;
constexpr WORD ShellOrdinalPreviousInstance = 209;

// The shell's answer for the capability mask; 0 while the shell library or
// its function is missing.
DWORD QueryShellCapability(DWORD mask);

// The shell's single-instance function with its arguments unchanged; E_FAIL
// while the shell library or its function is missing.
HRESULT FindPreviousInstance(LPCWSTR windowClass, DWORD flags, HANDLE* handle, HWND* window, BOOL* found);
