// The common dialogs: the open and save file dialogs of the device, full
// screen, over the device's file system.
#pragma once

#include "windef.h"
#include "winuser.h"

#ifndef WINCOMMDLGAPI
#define WINCOMMDLGAPI EXTERN_C NIMBREL_API
#endif

typedef UINT_PTR(CALLBACK* LPOFNHOOKPROC)(HWND, UINT, WPARAM, LPARAM);

typedef struct tagOFNW {
    DWORD lStructSize;        // sizeof(OPENFILENAMEW)
    HWND hwndOwner;
    HINSTANCE hInstance;
    LPCWSTR lpstrFilter;      // pairs of texts, "description\0pattern;pattern\0", ending with an empty text
    LPWSTR lpstrCustomFilter;
    DWORD nMaxCustFilter;
    DWORD nFilterIndex;       // 1-based; 0 is the first filter
    LPWSTR lpstrFile;         // in: the initial name or path; out: the chosen full device path
    DWORD nMaxFile;           // characters of lpstrFile, with the terminator
    LPWSTR lpstrFileTitle;    // out: the file name alone, when given
    DWORD nMaxFileTitle;
    LPCWSTR lpstrInitialDir;  // null: \My Documents
    LPCWSTR lpstrTitle;       // null: "Open" or "Save As"
    DWORD Flags;
    WORD nFileOffset;         // out: where the file name starts in lpstrFile
    WORD nFileExtension;      // out: where the extension starts, 0 when there is none
    LPCWSTR lpstrDefExt;      // appended to a typed name without extension, with or without its dot
    LPARAM lCustData;
    LPOFNHOOKPROC lpfnHook;
    LPCWSTR lpTemplateName;
} OPENFILENAMEW, *LPOPENFILENAMEW;
typedef OPENFILENAMEW OPENFILENAME;
typedef LPOPENFILENAMEW LPOPENFILENAME;

#define OFN_READONLY 0x00000001
#define OFN_OVERWRITEPROMPT 0x00000002
#define OFN_HIDEREADONLY 0x00000004
#define OFN_NOCHANGEDIR 0x00000008
#define OFN_SHOWHELP 0x00000010
#define OFN_ENABLEHOOK 0x00000020
#define OFN_ENABLETEMPLATE 0x00000040
#define OFN_ENABLETEMPLATEHANDLE 0x00000080
#define OFN_NOVALIDATE 0x00000100
#define OFN_ALLOWMULTISELECT 0x00000200
#define OFN_EXTENSIONDIFFERENT 0x00000400
#define OFN_PATHMUSTEXIST 0x00000800
#define OFN_FILEMUSTEXIST 0x00001000
#define OFN_CREATEPROMPT 0x00002000
#define OFN_SHAREAWARE 0x00004000
#define OFN_NOREADONLYRETURN 0x00008000
#define OFN_NOTESTFILECREATE 0x00010000

// CommDlgExtendedError codes.
#define CDERR_DIALOGFAILURE 0xFFFF
#define CDERR_GENERALCODES 0x0000
#define CDERR_STRUCTSIZE 0x0001
#define CDERR_INITIALIZATION 0x0002
#define CDERR_NOTEMPLATE 0x0003
#define CDERR_NOHINSTANCE 0x0004
#define CDERR_LOADSTRFAILURE 0x0005
#define CDERR_FINDRESFAILURE 0x0006
#define CDERR_LOADRESFAILURE 0x0007
#define CDERR_LOCKRESFAILURE 0x0008
#define CDERR_MEMALLOCFAILURE 0x0009
#define CDERR_MEMLOCKFAILURE 0x000A
#define CDERR_NOHOOK 0x000B
#define FNERR_FILENAMECODES 0x3000
#define FNERR_SUBCLASSFAILURE 0x3001
#define FNERR_INVALIDFILENAME 0x3002
#define FNERR_BUFFERTOOSMALL 0x3003

// TRUE with the chosen path in lpstrFile. FALSE when the user cancels
// (CommDlgExtendedError 0) or on an error (its code; with
// FNERR_BUFFERTOOSMALL lpstrFile[0] holds the characters needed).
WINCOMMDLGAPI BOOL WINAPI GetOpenFileNameW(LPOPENFILENAMEW ofn);
WINCOMMDLGAPI BOOL WINAPI GetSaveFileNameW(LPOPENFILENAMEW ofn);
// The error of the last common dialog on the calling thread.
WINCOMMDLGAPI DWORD WINAPI CommDlgExtendedError(void);

#define GetOpenFileName GetOpenFileNameW
#define GetSaveFileName GetSaveFileNameW
