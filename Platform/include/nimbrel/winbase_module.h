// Kernel functions: modules (code libraries, data files and the running
// program). Included by winbase.h.
#pragma once

#include "windef.h"

// A 16-bit identifier carried in a pointer: resource ids, export ordinals.
#ifndef IS_INTRESOURCE
#define IS_INTRESOURCE(r) ((((ULONG_PTR)(r)) >> 16) == 0)
#endif
#ifndef MAKEINTRESOURCEW
#define MAKEINTRESOURCEW(i) ((LPWSTR)((ULONG_PTR)((WORD)(i))))
#define MAKEINTRESOURCE MAKEINTRESOURCEW
#endif

// Reasons a library's entry point is called with.
#define DLL_PROCESS_DETACH 0
#define DLL_PROCESS_ATTACH 1
#define DLL_THREAD_ATTACH 2
#define DLL_THREAD_DETACH 3

#define DONT_RESOLVE_DLL_REFERENCES 0x00000001
#define LOAD_LIBRARY_AS_DATAFILE 0x00000002

// A name without an extension gets the host's library extension; a name
// without a folder is looked for beside the running program, then beside the
// platform library, then by the host's loader.
WINBASEAPI HMODULE WINAPI LoadLibraryW(LPCWSTR libFileName);
// With LOAD_LIBRARY_AS_DATAFILE the file is read into memory as a resource
// file and runs no code; flags 0 loads a code library as LoadLibraryW does.
WINBASEAPI HMODULE WINAPI LoadLibraryExW(LPCWSTR libFileName, HANDLE file, DWORD flags);
WINBASEAPI BOOL WINAPI FreeLibrary(HMODULE module);
// The name is an export name or an ordinal made with MAKEINTRESOURCEW.
WINBASEAPI FARPROC WINAPI GetProcAddressW(HMODULE module, LPCWSTR procName);
// Null gives the running program.
WINBASEAPI HMODULE WINAPI GetModuleHandleW(LPCWSTR moduleName);
WINBASEAPI DWORD WINAPI GetModuleFileNameW(HMODULE module, LPWSTR fileName, DWORD size);

#define LoadLibrary LoadLibraryW
#define LoadLibraryEx LoadLibraryExW
#define GetProcAddress GetProcAddressW
#define GetModuleHandle GetModuleHandleW
#define GetModuleFileName GetModuleFileNameW
