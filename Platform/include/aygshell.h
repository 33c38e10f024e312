// The phone's shell: full-screen dialogs, the soft-key menu bar and its keys,
// the Back key, and the activation helpers of dialogs with input fields.
#pragma once

#include "windef.h"
#include "winuser.h"

#ifndef SHELLAPI
#define SHELLAPI EXTERN_C NIMBREL_API
#endif

// SHInitDialog.
#define SHIDIM_FLAGS 0x0001

#define SHIDIF_DONEBUTTON 0x0001
#define SHIDIF_SIZEDLG 0x0002
#define SHIDIF_SIZEDLGFULLSCREEN 0x0004
#define SHIDIF_SIPDOWN 0x0008
#define SHIDIF_FULLSCREENNOMENUBAR 0x0010
#define SHIDIF_EMPTYMENU 0x0020

typedef struct tagSHINITDLGINFO {
    DWORD dwMask;
    HWND hDlg;
    DWORD dwFlags;
} SHINITDLGINFO, *PSHINITDLGINFO;

// Sizes the dialog (or any top-level window) to the screen less the caption
// and soft-key bars; the window then gets WM_SIZE. On the phone there is no
// Done button and no input panel, so those flags change nothing.
SHELLAPI BOOL WINAPI SHInitDialog(PSHINITDLGINFO pshidi);

// SHCreateMenuBar.
#define SHCMBF_EMPTYBAR 0x0001
#define SHCMBF_HIDDEN 0x0002
#define SHCMBF_HIDESIPBUTTON 0x0004
#define SHCMBF_COLORBK 0x0008
#define SHCMBF_HMENU 0x0010

typedef struct tagSHMENUBARINFO {
    DWORD cbSize;
    HWND hwndParent;
    DWORD dwFlags;
    UINT nToolBarId;
    HINSTANCE hInstRes;
    int nBmpId;
    int cBmpImages;
    HWND hwndMB;
    COLORREF clrBk;
} SHMENUBARINFO, *PSHMENUBARINFO;

// Makes the menu bar of a window: with SHCMBF_HMENU, nToolBarId names a
// MENU resource of hInstRes whose first top-level item is the left soft key
// and whose second is the right one. A command item sends WM_COMMAND to the
// owner when its key is pressed; a POPUP item opens its menu. The bar is a
// window of its own, owned by hwndParent, returned in hwndMB; it goes with
// DestroyWindow or with its owner.
SHELLAPI BOOL WINAPI SHCreateMenuBar(SHMENUBARINFO* pmbi);

// Enables or greys one soft key, named by its command id or by its index
// (0 left, 1 right). A greyed key does nothing when pressed.
SHELLAPI BOOL WINAPI SHEnableSoftkey(HWND hwndMenuBar, UINT uid, BOOL bByIndex, BOOL bEnable);

// Messages to the menu bar window.
#define SHCMBM_SETSUBMENU (WM_USER + 400)
#define SHCMBM_GETSUBMENU (WM_USER + 401)
#define SHCMBM_GETMENU (WM_USER + 402)
// wParam the key (VK_TBACK, VK_TSOFT1, VK_TSOFT2), lParam
// MAKELPARAM(flags to change, their new values) from the SHMBOF_ flags.
#define SHCMBM_OVERRIDEKEY (WM_USER + 403)

// The key's own action is not taken.
#define SHMBOF_NODEFAULT 0x00000001
// The owner gets WM_HOTKEY for the key: lParam has the modifiers (MOD_KEYUP
// for the release) in the low word and the key in the high word.
#define SHMBOF_NOTIFY 0x00000002

// Hands the Back key to the window with the focus: an edit field deletes
// the character before its caret; where nothing takes it, the platform's
// own Back action (a dialog ends with IDCANCEL). uMsg is WM_HOTKEY with
// VK_TBACK in the high word of lParam, or WM_KEYDOWN / WM_KEYUP.
SHELLAPI void WINAPI SHSendBackToFocusWindow(UINT uMsg, WPARAM wp, LPARAM lp);

// Activation of windows with input fields.
typedef struct tagSHACTIVATEINFO {
    DWORD cbSize;
    HWND hwndLastFocus;
    UINT fSipUp : 1;
    UINT fSipOnDeactivation : 1;
    UINT fActive : 1;
    UINT fReserved : 29;
} SHACTIVATEINFO, *PSHACTIVATEINFO;

#define SHA_INPUTDIALOG 0x00000001

SHELLAPI BOOL WINAPI SHHandleWMActivate(HWND hwnd, WPARAM wParam, LPARAM lParam, SHACTIVATEINFO* psai, DWORD dwFlags);
SHELLAPI BOOL WINAPI SHHandleWMSettingChange(HWND hwnd, WPARAM wParam, LPARAM lParam, SHACTIVATEINFO* psai);

// Registers the shell's extra control classes for dialog templates.
SHELLAPI BOOL WINAPI SHInitExtraControls(void);

// The class of the input-panel preference control that SHInitExtraControls
// registers; on the phone there is no input panel and the control stays
// hidden.
#define WC_SIPPREF u"SIPPREF"
