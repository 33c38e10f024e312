// Resources of modules: lookup by type and name, strings and icons. The
// resources are those of a data file loaded with LoadLibraryExW and
// LOAD_LIBRARY_AS_DATAFILE, or those compiled into the program or a library;
// a null module is the running program. Included by winuser.h.
#pragma once

#include "windef.h"

#ifndef WINUSERAPI
#define WINUSERAPI EXTERN_C NIMBREL_API
#endif

// A 16-bit identifier carried in a pointer.
#ifndef IS_INTRESOURCE
#define IS_INTRESOURCE(r) ((((ULONG_PTR)(r)) >> 16) == 0)
#endif
#ifndef MAKEINTRESOURCEW
#define MAKEINTRESOURCEW(i) ((LPWSTR)((ULONG_PTR)((WORD)(i))))
#define MAKEINTRESOURCE MAKEINTRESOURCEW
#endif

// Resource types.
#define RT_ICON MAKEINTRESOURCEW(3)
#define RT_MENU MAKEINTRESOURCEW(4)
#define RT_DIALOG MAKEINTRESOURCEW(5)
#define RT_STRING MAKEINTRESOURCEW(6)
#define RT_ACCELERATOR MAKEINTRESOURCEW(9)
#define RT_RCDATA MAKEINTRESOURCEW(10)
#define RT_GROUP_ICON MAKEINTRESOURCEW(14)

// LoadImageW types and flags.
#define IMAGE_BITMAP 0
#define IMAGE_ICON 1
#define IMAGE_CURSOR 2
#define LR_DEFAULTCOLOR 0x00000000
#define LR_MONOCHROME 0x00000001
#define LR_LOADFROMFILE 0x00000010
#define LR_DEFAULTSIZE 0x00000040
#define LR_SHARED 0x00008000

// The resource of that type and name (numbers made with MAKEINTRESOURCEW,
// "#123", or names, which compare without regard to case). Without a language
// a neutral one is preferred; FindResourceExW takes exactly the language
// given. Errors: ERROR_MOD_NOT_FOUND, ERROR_RESOURCE_DATA_NOT_FOUND (no
// resources), ERROR_RESOURCE_TYPE_NOT_FOUND, ERROR_RESOURCE_NAME_NOT_FOUND,
// ERROR_RESOURCE_LANG_NOT_FOUND.
WINUSERAPI HRSRC WINAPI FindResourceW(HMODULE module, LPCWSTR name, LPCWSTR type);
WINUSERAPI HRSRC WINAPI FindResourceExW(HMODULE module, LPCWSTR type, LPCWSTR name, WORD language);
// The resource's bytes, valid until the module is freed; LockResource returns
// them as a pointer. The bytes are read-only.
WINUSERAPI HGLOBAL WINAPI LoadResource(HMODULE module, HRSRC resource);
WINUSERAPI LPVOID WINAPI LockResource(HGLOBAL resourceData);
WINUSERAPI DWORD WINAPI SizeofResource(HMODULE module, HRSRC resource);

// Copies string `id` into the buffer, cut to bufferMax - 1 characters and
// terminated, and returns the characters copied. With bufferMax 0 the buffer
// instead receives a pointer to the stored, read-only, zero-terminated text
// (pass the address of a const WCHAR* cast to LPWSTR) and the result is its
// length. A missing string gives 0 (and an empty buffer, or a null pointer).
WINUSERAPI int WINAPI LoadStringW(HINSTANCE instance, UINT id, LPWSTR buffer, int bufferMax);

// IMAGE_ICON only: the icon group's image nearest to cx by cy, scaled when no
// image has that size. A size of 0 takes the system icon size with
// LR_DEFAULTSIZE and the chosen image's own size without it. The caller
// destroys the icon with DestroyIcon.
WINUSERAPI HANDLE WINAPI LoadImageW(HINSTANCE instance, LPCWSTR name, UINT type, int cx, int cy, UINT flags);
// The icon at the system icon size (SM_CXICON by SM_CYICON).
WINUSERAPI HICON WINAPI LoadIconW(HINSTANCE instance, LPCWSTR name);

#define FindResource FindResourceW
#define FindResourceEx FindResourceExW
#define LoadString LoadStringW
#define LoadImage LoadImageW
#define LoadIcon LoadIconW
