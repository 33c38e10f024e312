// Window functions: the messages, the per-thread queues, sending and posting
// within a thread, across threads and across processes, registered messages
// and timers. Included by winuser.h.
#pragma once

#include "windef.h"

#ifndef WINUSERAPI
// The other winuser headers repeat this guarded definition, so each can be included first or
// alone. EXTERN_C keeps the exported names free of C++ mangling.
#define WINUSERAPI EXTERN_C NIMBREL_API
#endif

#define WM_NULL 0x0000
#define WM_CREATE 0x0001
#define WM_DESTROY 0x0002
#define WM_MOVE 0x0003
#define WM_SIZE 0x0005
#define WM_ACTIVATE 0x0006
#define WM_SETFOCUS 0x0007
#define WM_KILLFOCUS 0x0008
#define WM_ENABLE 0x000A
#define WM_SETREDRAW 0x000B
#define WM_SETTEXT 0x000C
#define WM_GETTEXT 0x000D
#define WM_GETTEXTLENGTH 0x000E
#define WM_PAINT 0x000F
#define WM_CLOSE 0x0010
#define WM_QUERYENDSESSION 0x0011
#define WM_QUIT 0x0012
#define WM_ERASEBKGND 0x0014
#define WM_SYSCOLORCHANGE 0x0015
#define WM_SHOWWINDOW 0x0018
#define WM_SETTINGCHANGE 0x001A
// Same number as WM_SETTINGCHANGE, so one switch cannot have a case for both.
#define WM_WININICHANGE WM_SETTINGCHANGE
#define WM_ACTIVATEAPP 0x001C
#define WM_CANCELMODE 0x001F
#define WM_SETCURSOR 0x0020
#define WM_MOUSEACTIVATE 0x0021
#define WM_GETMINMAXINFO 0x0024
#define WM_DRAWITEM 0x002B
#define WM_MEASUREITEM 0x002C
#define WM_DELETEITEM 0x002D
#define WM_VKEYTOITEM 0x002E
#define WM_CHARTOITEM 0x002F
#define WM_SETFONT 0x0030
#define WM_GETFONT 0x0031
#define WM_QUERYDRAGICON 0x0037
#define WM_COMPAREITEM 0x0039
#define WM_WINDOWPOSCHANGING 0x0046
#define WM_WINDOWPOSCHANGED 0x0047
#define WM_COPYDATA 0x004A
#define WM_NOTIFY 0x004E
#define WM_HELP 0x0053
#define WM_CONTEXTMENU 0x007B
#define WM_STYLECHANGING 0x007C
#define WM_STYLECHANGED 0x007D
#define WM_GETICON 0x007F
#define WM_SETICON 0x0080
#define WM_NCCREATE 0x0081
#define WM_NCDESTROY 0x0082
#define WM_NCCALCSIZE 0x0083
#define WM_NCHITTEST 0x0084
#define WM_NCPAINT 0x0085
#define WM_NCACTIVATE 0x0086
#define WM_GETDLGCODE 0x0087
// WM_KEYFIRST and WM_KEYLAST bound the keyboard block for the filterMin and filterMax arguments:
// 0x0100 to 0x0108 takes in key and character messages but not WM_INITDIALOG at 0x0110.
#define WM_KEYFIRST 0x0100
#define WM_KEYDOWN 0x0100
#define WM_KEYUP 0x0101
#define WM_CHAR 0x0102
#define WM_DEADCHAR 0x0103
#define WM_SYSKEYDOWN 0x0104
#define WM_SYSKEYUP 0x0105
#define WM_SYSCHAR 0x0106
#define WM_SYSDEADCHAR 0x0107
#define WM_KEYLAST 0x0108
#define WM_INITDIALOG 0x0110
#define WM_COMMAND 0x0111
#define WM_SYSCOMMAND 0x0112
#define WM_TIMER 0x0113
#define WM_HSCROLL 0x0114
#define WM_VSCROLL 0x0115
#define WM_INITMENU 0x0116
#define WM_INITMENUPOPUP 0x0117
#define WM_MENUSELECT 0x011F
#define WM_MENUCHAR 0x0120
#define WM_ENTERIDLE 0x0121
#define WM_CTLCOLORMSGBOX 0x0132
#define WM_CTLCOLOREDIT 0x0133
#define WM_CTLCOLORLISTBOX 0x0134
#define WM_CTLCOLORBTN 0x0135
#define WM_CTLCOLORDLG 0x0136
#define WM_CTLCOLORSCROLLBAR 0x0137
#define WM_CTLCOLORSTATIC 0x0138
// Lower bound of the mouse range, equal to WM_MOUSEMOVE; a new mouse message above 0x0209 would
// need WM_MOUSELAST raised, or range filters would miss it.
#define WM_MOUSEFIRST 0x0200
#define WM_MOUSEMOVE 0x0200
#define WM_LBUTTONDOWN 0x0201
#define WM_LBUTTONUP 0x0202
#define WM_LBUTTONDBLCLK 0x0203
#define WM_RBUTTONDOWN 0x0204
#define WM_RBUTTONUP 0x0205
#define WM_RBUTTONDBLCLK 0x0206

#define WM_MBUTTONDOWN 0x0207
#define WM_MBUTTONUP 0x0208
#define WM_MBUTTONDBLCLK 0x0209
#define WM_MOUSELAST 0x0209

// wParam of the button messages: the button that is down.
#define MK_LBUTTON 0x0001

#define WM_PARENTNOTIFY 0x0210
#define WM_ENTERMENULOOP 0x0211
#define WM_EXITMENULOOP 0x0212
#define WM_CAPTURECHANGED 0x0215
#define WM_CUT 0x0300
#define WM_COPY 0x0301
#define WM_PASTE 0x0302
#define WM_CLEAR 0x0303
#define WM_UNDO 0x0304
#define WM_HOTKEY 0x0312
#define WM_PRINT 0x0317
#define WM_PRINTCLIENT 0x0318
// The system messages above all lie below 0x0400. Private numbers are written as WM_USER + n, and
// n must stay below 0x7C00 to keep clear of WM_APP.
#define WM_USER 0x0400
#define WM_APP 0x8000

// One queued message, filled by GetMessageW or PeekMessageW and then handed to TranslateMessage
// and DispatchMessageW. A message from PostThreadMessageW has a null hwnd, so the loop must handle
// it itself before dispatching.
typedef struct tagMSG {
    HWND hwnd;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    DWORD time;
    POINT pt;
} MSG, *PMSG, *LPMSG;

// PeekMessageW.
#define PM_NOREMOVE 0x0000
// Without this flag the message stays queued, and a loop that only peeks would find the same one
// again.
#define PM_REMOVE 0x0001
#define PM_NOYIELD 0x0002

// SendMessageTimeoutW.
#define SMTO_NORMAL 0x0000
#define SMTO_BLOCK 0x0001
#define SMTO_ABORTIFHUNG 0x0002
#define SMTO_NOTIMEOUTIFNOTHUNG 0x0008

// Queue states of GetQueueStatus.
#define QS_KEY 0x0001
#define QS_MOUSEMOVE 0x0002
#define QS_MOUSEBUTTON 0x0004
#define QS_POSTMESSAGE 0x0008
#define QS_TIMER 0x0010
#define QS_PAINT 0x0020
#define QS_SENDMESSAGE 0x0040
#define QS_HOTKEY 0x0080
#define QS_MOUSE (QS_MOUSEMOVE | QS_MOUSEBUTTON)
#define QS_INPUT (QS_MOUSE | QS_KEY)
// Works out to 0x00BF: everything except QS_SENDMESSAGE (0x0040). QS_ALLINPUT adds that bit and
// gives 0x00FF.
#define QS_ALLEVENTS (QS_INPUT | QS_POSTMESSAGE | QS_TIMER | QS_PAINT | QS_HOTKEY)
#define QS_ALLINPUT (QS_INPUT | QS_POSTMESSAGE | QS_TIMER | QS_PAINT | QS_HOTKEY | QS_SENDMESSAGE)

// Timer limits in milliseconds, the unit of SetTimer's elapseMs: 10 ms up to about 24.8 days.
#define USER_TIMER_MINIMUM 0x0000000A
#define USER_TIMER_MAXIMUM 0x7FFFFFFF

typedef void(CALLBACK* TIMERPROC)(HWND, UINT, UINT_PTR, DWORD);

// By Win32 convention the result is 0 for WM_QUIT and -1 for an error, so a loop should test for >
// 0 rather than for nonzero. Two zero filters let every message through.
WINUSERAPI BOOL WINAPI GetMessageW(LPMSG message, HWND window, UINT filterMin, UINT filterMax);
WINUSERAPI BOOL WINAPI PeekMessageW(LPMSG message, HWND window, UINT filterMin, UINT filterMax, UINT removeFlags);
// Call before DispatchMessageW: characters made from a key press arrive as separate WM_CHAR
// messages, and the const message itself is unchanged.
WINUSERAPI BOOL WINAPI TranslateMessage(const MSG* message);
WINUSERAPI LRESULT WINAPI DispatchMessageW(const MSG* message);
WINUSERAPI BOOL WINAPI WaitMessage();
WINUSERAPI DWORD WINAPI GetQueueStatus(UINT flags);

// Returns without waiting for the window procedure, so memory that lParam points to must outlive
// the call; a local buffer would be gone by then. SendMessageW waits for the answer instead.
WINUSERAPI BOOL WINAPI PostMessageW(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
WINUSERAPI BOOL WINAPI PostThreadMessageW(DWORD threadId, UINT message, WPARAM wParam, LPARAM lParam);
// The exit code comes back as wParam of the WM_QUIT that ends the message loop.
WINUSERAPI void WINAPI PostQuitMessage(int exitCode);
WINUSERAPI LRESULT WINAPI SendMessageW(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// The return value tells only whether the call completed; the window's own answer goes through
// result, as an answer of 0 would otherwise look like a timeout.
WINUSERAPI LRESULT WINAPI SendMessageTimeoutW(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT flags,
    UINT timeoutMs, DWORD_PTR* result);
WINUSERAPI BOOL WINAPI SendNotifyMessageW(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
WINUSERAPI BOOL WINAPI InSendMessage();
WINUSERAPI LONG WINAPI GetMessageTime();

// Equal names give equal numbers, which is how separate programs agree on a message. The number is
// known only at run time, so compare it with if, not in a case label.
WINUSERAPI UINT WINAPI RegisterWindowMessageW(LPCWSTR name);

// With a null window the id passed in is not used: keep the returned one, as KillTimer needs it.
WINUSERAPI UINT_PTR WINAPI SetTimer(HWND window, UINT_PTR id, UINT elapseMs, TIMERPROC timerProc);
WINUSERAPI BOOL WINAPI KillTimer(HWND window, UINT_PTR id);

// These macros replace the bare word wherever it appears, so a C++ method called GetMessage also
// becomes GetMessageW in code that includes this header.
#define GetMessage GetMessageW
#define PeekMessage PeekMessageW
#define DispatchMessage DispatchMessageW
#define PostMessage PostMessageW
#define PostThreadMessage PostThreadMessageW
#define SendMessage SendMessageW
#define SendMessageTimeout SendMessageTimeoutW
#define SendNotifyMessage SendNotifyMessageW
#define RegisterWindowMessage RegisterWindowMessageW
