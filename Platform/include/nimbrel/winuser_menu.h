// Window functions: menus, pop-up menus driven by the keypad, and
// keyboard accelerators. Included by winuser.h.
#pragma once

#include "windef.h"
#include "nimbrel/winuser_message.h"

#ifndef WINUSERAPI
#define WINUSERAPI EXTERN_C NIMBREL_API
#endif

// Menu item flags.
#define MF_INSERT 0x00000000L
#define MF_CHANGE 0x00000080L
#define MF_APPEND 0x00000100L
#define MF_DELETE 0x00000200L
#define MF_REMOVE 0x00001000L
#define MF_BYCOMMAND 0x00000000L
#define MF_BYPOSITION 0x00000400L
#define MF_SEPARATOR 0x00000800L
#define MF_ENABLED 0x00000000L
#define MF_GRAYED 0x00000001L
#define MF_DISABLED 0x00000002L
#define MF_UNCHECKED 0x00000000L
#define MF_CHECKED 0x00000008L
#define MF_USECHECKBITMAPS 0x00000200L
#define MF_STRING 0x00000000L
#define MF_BITMAP 0x00000004L
#define MF_OWNERDRAW 0x00000100L
#define MF_POPUP 0x00000010L
#define MF_MENUBARBREAK 0x00000020L
#define MF_MENUBREAK 0x00000040L
#define MF_UNHILITE 0x00000000L
#define MF_HILITE 0x00000080L
#define MF_DEFAULT 0x00001000L
#define MF_RIGHTJUSTIFY 0x00004000L
#define MFT_RADIOCHECK 0x00000200L
#define MF_END 0x00000080L

// TrackPopupMenu(Ex).
#define TPM_LEFTBUTTON 0x0000L
#define TPM_RIGHTBUTTON 0x0002L
#define TPM_LEFTALIGN 0x0000L
#define TPM_CENTERALIGN 0x0004L
#define TPM_RIGHTALIGN 0x0008L
#define TPM_TOPALIGN 0x0000L
#define TPM_VCENTERALIGN 0x0010L
#define TPM_BOTTOMALIGN 0x0020L
#define TPM_HORIZONTAL 0x0000L
#define TPM_VERTICAL 0x0040L
#define TPM_NONOTIFY 0x0080L
#define TPM_RETURNCMD 0x0100L

typedef struct tagTPMPARAMS {
    UINT cbSize;
    RECT rcExclude;
} TPMPARAMS, *LPTPMPARAMS;

// Accelerators.
#define FVIRTKEY TRUE
#define FNOINVERT 0x02
#define FSHIFT 0x04
#define FCONTROL 0x08
#define FALT 0x10

typedef struct tagACCEL {
    BYTE fVirt;
    WORD key;
    WORD cmd;
} ACCEL, *LPACCEL;

WINUSERAPI HMENU WINAPI CreateMenu();
WINUSERAPI HMENU WINAPI CreatePopupMenu();
WINUSERAPI BOOL WINAPI DestroyMenu(HMENU menu);
// A menu resource: its top-level items make the returned menu, each POPUP a
// pop-up menu of its own.
WINUSERAPI HMENU WINAPI LoadMenuW(HINSTANCE instance, LPCWSTR name);
WINUSERAPI BOOL WINAPI AppendMenuW(HMENU menu, UINT flags, UINT_PTR idOrPopup, LPCWSTR text);
WINUSERAPI BOOL WINAPI InsertMenuW(HMENU menu, UINT position, UINT flags, UINT_PTR idOrPopup, LPCWSTR text);
WINUSERAPI BOOL WINAPI RemoveMenu(HMENU menu, UINT position, UINT flags);
WINUSERAPI BOOL WINAPI DeleteMenu(HMENU menu, UINT position, UINT flags);
WINUSERAPI HMENU WINAPI GetSubMenu(HMENU menu, int position);
WINUSERAPI int WINAPI GetMenuItemCount(HMENU menu);
WINUSERAPI UINT WINAPI GetMenuItemID(HMENU menu, int position);
WINUSERAPI int WINAPI GetMenuStringW(HMENU menu, UINT item, LPWSTR text, int maxCount, UINT flags);
// The previous state (MF_ENABLED, MF_GRAYED, MF_DISABLED), or -1 for an
// item that does not exist.
WINUSERAPI BOOL WINAPI EnableMenuItem(HMENU menu, UINT item, UINT flags);
// The previous check state, or -1 for an item that does not exist.
WINUSERAPI DWORD WINAPI CheckMenuItem(HMENU menu, UINT item, UINT flags);
WINUSERAPI BOOL WINAPI CheckMenuRadioItem(HMENU menu, UINT first, UINT last, UINT check, UINT flags);
WINUSERAPI UINT WINAPI GetMenuState(HMENU menu, UINT item, UINT flags);

// Shows a pop-up menu over the client area and runs it with the keypad:
// Up and Down choose, Action (or Right on a sub-menu) opens, a digit picks
// the item of that number, Back (or Left in a sub-menu) closes. The owner
// gets WM_INITMENUPOPUP before the menu opens and WM_COMMAND with the chosen
// id (posted), unless TPM_RETURNCMD asks for the id as the result.
WINUSERAPI BOOL WINAPI TrackPopupMenu(
    HMENU menu, UINT flags, int x, int y, int reserved, HWND owner, const RECT* ignored);
WINUSERAPI BOOL WINAPI TrackPopupMenuEx(HMENU menu, UINT flags, int x, int y, HWND owner, LPTPMPARAMS params);
WINUSERAPI BOOL WINAPI EndMenu();

WINUSERAPI HACCEL WINAPI LoadAcceleratorsW(HINSTANCE instance, LPCWSTR name);
WINUSERAPI HACCEL WINAPI CreateAcceleratorTableW(LPACCEL accelerators, int count);
WINUSERAPI BOOL WINAPI DestroyAcceleratorTable(HACCEL table);
// A key of the table becomes WM_COMMAND (high word 1) sent to the window.
WINUSERAPI int WINAPI TranslateAcceleratorW(HWND window, HACCEL table, LPMSG message);

#define LoadMenu LoadMenuW
#define AppendMenu AppendMenuW
#define InsertMenu InsertMenuW
#define GetMenuString GetMenuStringW
#define LoadAccelerators LoadAcceleratorsW
#define CreateAcceleratorTable CreateAcceleratorTableW
#define TranslateAccelerator TranslateAcceleratorW
