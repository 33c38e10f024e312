// Kernel functions: system parameters and version. Included by winbase.h.
#pragma once

#include "windef.h"

#define SPI_GETPLATFORMTYPE 257

// The action code decides what data must point to, and PVOID hides that from the compiler, so a
// buffer of the wrong type still builds.
WINBASEAPI BOOL WINAPI SystemParametersInfoW(UINT action, UINT param, PVOID data, UINT winIni);
#define SystemParametersInfo SystemParametersInfoW

#define VER_PLATFORM_WIN32s 0
#define VER_PLATFORM_WIN32_WINDOWS 1
#define VER_PLATFORM_WIN32_NT 2
#define VER_PLATFORM_WIN32_CE 3

// Five DWORDs and 128 characters: with a two-byte WCHAR that is 20 + 256 = 276 bytes, the value
// the size field carries.
typedef struct _OSVERSIONINFOW {
    DWORD dwOSVersionInfoSize;
    DWORD dwMajorVersion;
    DWORD dwMinorVersion;
    DWORD dwBuildNumber;
    DWORD dwPlatformId;
    WCHAR szCSDVersion[128];
} OSVERSIONINFOW, *POSVERSIONINFOW, *LPOSVERSIONINFOW;
typedef OSVERSIONINFOW OSVERSIONINFO;
typedef LPOSVERSIONINFOW LPOSVERSIONINFO;

// dwOSVersionInfoSize must be set to sizeof(OSVERSIONINFOW).
WINBASEAPI BOOL WINAPI GetVersionExW(LPOSVERSIONINFOW versionInformation);
#define GetVersionEx GetVersionExW
