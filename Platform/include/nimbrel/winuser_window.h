// Window functions: window classes, windows, their styles, long values,
// geometry, relations, text, visibility, activation and focus. Included by
// winuser.h.
#pragma once

#include "windef.h"

#ifndef WINUSERAPI
// The winuser headers that declare functions carry this same guarded definition, so any of them
// can be included first. Keep the copies identical: the first one seen wins.
#define WINUSERAPI EXTERN_C NIMBREL_API
#endif

typedef LRESULT(CALLBACK* WNDPROC)(HWND, UINT, WPARAM, LPARAM);

// Class styles.
#define CS_VREDRAW 0x0001
#define CS_HREDRAW 0x0002
#define CS_DBLCLKS 0x0008
#define CS_OWNDC 0x0020
#define CS_CLASSDC 0x0040
#define CS_PARENTDC 0x0080
#define CS_NOCLOSE 0x0200
#define CS_SAVEBITS 0x0800
#define CS_GLOBALCLASS 0x4000
#define CS_IME 0x00010000

// Window styles.
#define WS_OVERLAPPED 0x00000000L
// This is the sign bit once stored in a LONG such as CREATESTRUCTW::style, where a popup's style
// reads as negative. Test it with a mask, not with a comparison against zero.
#define WS_POPUP 0x80000000L
#define WS_CHILD 0x40000000L
#define WS_MINIMIZE 0x20000000L
#define WS_VISIBLE 0x10000000L
#define WS_DISABLED 0x08000000L
#define WS_CLIPSIBLINGS 0x04000000L
#define WS_CLIPCHILDREN 0x02000000L
#define WS_MAXIMIZE 0x01000000L
// Two bits, WS_BORDER | WS_DLGFRAME. Test with (style & WS_CAPTION) == WS_CAPTION; a plain nonzero
// test also succeeds for a window that has only a border.
#define WS_CAPTION 0x00C00000L
#define WS_BORDER 0x00800000L
#define WS_DLGFRAME 0x00400000L
#define WS_VSCROLL 0x00200000L
#define WS_HSCROLL 0x00100000L
#define WS_SYSMENU 0x00080000L
#define WS_THICKFRAME 0x00040000L
#define WS_GROUP 0x00020000L
#define WS_TABSTOP 0x00010000L
// Shares its bit with WS_GROUP, as WS_MAXIMIZEBOX does with WS_TABSTOP. The bit alone does not
// tell which is meant; that depends on whether the window is a control in a dialog or a top-level
// window.
#define WS_MINIMIZEBOX 0x00020000L
#define WS_MAXIMIZEBOX 0x00010000L
// The value is 0, so no mask can detect it: a window is overlapped when neither WS_POPUP nor
// WS_CHILD is set.
#define WS_TILED WS_OVERLAPPED
#define WS_SIZEBOX WS_THICKFRAME
#define WS_CHILDWINDOW WS_CHILD
#define WS_OVERLAPPEDWINDOW (WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX)
#define WS_POPUPWINDOW (WS_POPUP | WS_BORDER | WS_SYSMENU)
#define WS_TILEDWINDOW WS_OVERLAPPEDWINDOW

// Extended window styles, with the device's own at the top.
#define WS_EX_DLGMODALFRAME 0x00000001L
#define WS_EX_NOPARENTNOTIFY 0x00000004L
#define WS_EX_TOPMOST 0x00000008L
#define WS_EX_ACCEPTFILES 0x00000010L
#define WS_EX_TRANSPARENT 0x00000020L
#define WS_EX_TOOLWINDOW 0x00000080L
#define WS_EX_WINDOWEDGE 0x00000100L
#define WS_EX_CLIENTEDGE 0x00000200L
#define WS_EX_CONTEXTHELP 0x00000400L
#define WS_EX_RIGHT 0x00001000L
#define WS_EX_RTLREADING 0x00002000L
#define WS_EX_LEFTSCROLLBAR 0x00004000L
#define WS_EX_CONTROLPARENT 0x00010000L
#define WS_EX_STATICEDGE 0x00020000L
#define WS_EX_APPWINDOW 0x00040000L
#define WS_EX_OVERLAPPEDWINDOW (WS_EX_WINDOWEDGE | WS_EX_CLIENTEDGE)
#define WS_EX_NOANIMATION 0x04000000L
#define WS_EX_INK 0x10000000L
#define WS_EX_ABOVESTARTUP 0x20000000L
#define WS_EX_NODRAG 0x40000000L
#define WS_EX_CAPTIONOKBTN 0x80000000L

// The smallest int, so it cannot be mistaken for a real coordinate, negative ones included. The
// cast is needed because the literal itself is unsigned.
#define CW_USEDEFAULT ((int)0x80000000)

typedef struct tagWNDCLASSW {
    UINT style;
    WNDPROC lpfnWndProc;
    int cbClsExtra;
    int cbWndExtra;
    HINSTANCE hInstance;
    HICON hIcon;
    HCURSOR hCursor;
    HBRUSH hbrBackground;
    LPCWSTR lpszMenuName;
    LPCWSTR lpszClassName;
} WNDCLASSW, *PWNDCLASSW, *LPWNDCLASSW;
typedef WNDCLASSW WNDCLASS;

// The arguments of CreateWindowExW in exactly reverse order, from param up to exStyle. Hence cy
// comes before cx and y before x, which matters when the structure is filled by position.
typedef struct tagCREATESTRUCTW {
    LPVOID lpCreateParams;
    HINSTANCE hInstance;
    HMENU hMenu;
    HWND hwndParent;
    int cy;
    int cx;
    int y;
    int x;
    LONG style;
    LPCWSTR lpszName;
    LPCWSTR lpszClass;
    DWORD dwExStyle;
} CREATESTRUCTW, *LPCREATESTRUCTW;
typedef CREATESTRUCTW CREATESTRUCT;
typedef LPCREATESTRUCTW LPCREATESTRUCT;

// A class name may be given as the atom RegisterClassW returned.
#define MAKEINTATOM(i) ((LPWSTR)((ULONG_PTR)((WORD)(i))))

// Window long values; the dialog values address the dialog manager's slots
// of a dialog window. Pointer-sized slots need the _PTR functions: the
// 32-bit functions refuse them (ERROR_INVALID_INDEX) instead of truncating.
#define GWL_WNDPROC (-4)
#define GWL_HINSTANCE (-6)
#define GWL_HWNDPARENT (-8)
#define GWL_ID (-12)
#define GWL_STYLE (-16)
#define GWL_EXSTYLE (-20)
#define GWL_USERDATA (-21)
// The GWLP_ names have the same numbers as the GWL_ names; what decides the width of the access is
// the function called, not the index.
#define GWLP_WNDPROC GWL_WNDPROC
#define GWLP_HINSTANCE GWL_HINSTANCE
#define GWLP_HWNDPARENT GWL_HWNDPARENT
#define GWLP_ID GWL_ID
#define GWLP_USERDATA GWL_USERDATA
#define DWL_MSGRESULT 0
#define DWL_DLGPROC 4
#define DWL_USER 8
// The dialog indexes stay 0, 4 and 8 whatever the pointer size. Do not compute them as byte
// offsets: with 8-byte pointers, DWLP_MSGRESULT + sizeof(LRESULT) is 8, which is DWLP_USER and not
// DWLP_DLGPROC.
#define DWLP_MSGRESULT DWL_MSGRESULT
#define DWLP_DLGPROC DWL_DLGPROC
#define DWLP_USER DWL_USER

// GetWindow relations.
#define GW_HWNDFIRST 0
#define GW_HWNDLAST 1
#define GW_HWNDNEXT 2
#define GW_HWNDPREV 3
#define GW_OWNER 4
#define GW_CHILD 5

// GetAncestor.
#define GA_PARENT 1
#define GA_ROOT 2
#define GA_ROOTOWNER 3

// ShowWindow commands.
#define SW_HIDE 0
#define SW_SHOWNORMAL 1
// Same number as SW_SHOWNORMAL, as SW_MAXIMIZE is the same as SW_SHOWMAXIMIZED; a switch cannot
// have a case for both names of a pair.
#define SW_NORMAL 1
#define SW_SHOWMINIMIZED 2
#define SW_SHOWMAXIMIZED 3
#define SW_MAXIMIZE 3
#define SW_SHOWNOACTIVATE 4
#define SW_SHOW 5
#define SW_MINIMIZE 6
#define SW_SHOWMINNOACTIVE 7
#define SW_SHOWNA 8
#define SW_RESTORE 9
#define SW_SHOWDEFAULT 10

// SetWindowPos.
#define HWND_TOP ((HWND)0)
// These are marker values, not windows. HWND_TOP is the null handle, so a null insertAfter asks
// for the top of the order; pass SWP_NOZORDER to leave the order alone.
#define HWND_BOTTOM ((HWND)1)
// Going through LONG_PTR sign-extends the -1 to the full width of a handle.
#define HWND_TOPMOST ((HWND)(LONG_PTR)-1)
#define HWND_NOTOPMOST ((HWND)(LONG_PTR)-2)
#define HWND_BROADCAST ((HWND)0xFFFF)
#define HWND_MESSAGE ((HWND)(LONG_PTR)-3)
// The SWP_NO flags switch parts off, so flags of 0 move, size, reorder and activate the window all
// at once.
#define SWP_NOSIZE 0x0001
#define SWP_NOMOVE 0x0002
#define SWP_NOZORDER 0x0004
#define SWP_NOREDRAW 0x0008
#define SWP_NOACTIVATE 0x0010
#define SWP_FRAMECHANGED 0x0020
#define SWP_SHOWWINDOW 0x0040
#define SWP_HIDEWINDOW 0x0080
#define SWP_NOCOPYBITS 0x0100
#define SWP_NOOWNERZORDER 0x0200
#define SWP_NOSENDCHANGING 0x0400
#define SWP_DRAWFRAME SWP_FRAMECHANGED
#define SWP_NOREPOSITION SWP_NOOWNERZORDER

// WM_SIZE kinds and WM_ACTIVATE states.
#define SIZE_RESTORED 0
#define SIZE_MINIMIZED 1
#define SIZE_MAXIMIZED 2
#define WA_INACTIVE 0
#define WA_ACTIVE 1
#define WA_CLICKACTIVE 2

// Returning FALSE ends the enumeration early; the LPARAM is the one given to EnumWindows or
// EnumChildWindows.
typedef BOOL(CALLBACK* WNDENUMPROC)(HWND, LPARAM);

WINUSERAPI ATOM WINAPI RegisterClassW(const WNDCLASSW* windowClass);
WINUSERAPI BOOL WINAPI UnregisterClassW(LPCWSTR className, HINSTANCE instance);
WINUSERAPI BOOL WINAPI GetClassInfoW(HINSTANCE instance, LPCWSTR className, LPWNDCLASSW windowClass);
WINUSERAPI int WINAPI GetClassNameW(HWND window, LPWSTR className, int maxCount);

WINUSERAPI HWND WINAPI CreateWindowExW(DWORD exStyle, LPCWSTR className, LPCWSTR windowName, DWORD style, int x, int y,
    int width, int height, HWND parent, HMENU menu, HINSTANCE instance, LPVOID param);
// A macro, not a function, so its address cannot be taken. CreateWindow expands to this name and
// then on to CreateWindowExW.
#define CreateWindowW(className, windowName, style, x, y, width, height, parent, menu, instance, param) \
    CreateWindowExW(0L, className, windowName, style, x, y, width, height, parent, menu, instance, param)
WINUSERAPI BOOL WINAPI DestroyWindow(HWND window);
WINUSERAPI BOOL WINAPI IsWindow(HWND window);

WINUSERAPI LRESULT WINAPI DefWindowProcW(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// For subclassing: previous is the procedure that SetWindowLongPtrW returned when GWLP_WNDPROC was
// replaced.
WINUSERAPI LRESULT WINAPI CallWindowProcW(WNDPROC previous, HWND window, UINT message, WPARAM wParam, LPARAM lParam);

WINUSERAPI LONG WINAPI GetWindowLongW(HWND window, int index);
WINUSERAPI LONG WINAPI SetWindowLongW(HWND window, int index, LONG value);
WINUSERAPI LONG_PTR WINAPI GetWindowLongPtrW(HWND window, int index);
// Returns the previous value, so 0 may be a failure or an old value of 0. Clear the last error
// before the call and check it afterwards to tell them apart.
WINUSERAPI LONG_PTR WINAPI SetWindowLongPtrW(HWND window, int index, LONG_PTR value);

WINUSERAPI HWND WINAPI GetParent(HWND window);
WINUSERAPI HWND WINAPI GetWindow(HWND window, UINT relation);
WINUSERAPI HWND WINAPI GetAncestor(HWND window, UINT flags);
WINUSERAPI BOOL WINAPI IsChild(HWND parent, HWND window);
WINUSERAPI HWND WINAPI GetDlgItem(HWND dialog, int id);
WINUSERAPI int WINAPI GetDlgCtrlID(HWND window);
WINUSERAPI BOOL WINAPI EnumWindows(WNDENUMPROC callback, LPARAM lParam);
WINUSERAPI BOOL WINAPI EnumChildWindows(HWND parent, WNDENUMPROC callback, LPARAM lParam);
WINUSERAPI HWND WINAPI FindWindowW(LPCWSTR className, LPCWSTR windowName);
WINUSERAPI DWORD WINAPI GetWindowThreadProcessId(HWND window, LPDWORD processId);

// The result tells whether the window was visible before, not whether the call succeeded.
WINUSERAPI BOOL WINAPI ShowWindow(HWND window, int command);
WINUSERAPI BOOL WINAPI IsWindowVisible(HWND window);
WINUSERAPI BOOL WINAPI EnableWindow(HWND window, BOOL enable);
WINUSERAPI BOOL WINAPI IsWindowEnabled(HWND window);
WINUSERAPI BOOL WINAPI SetWindowPos(HWND window, HWND insertAfter, int x, int y, int width, int height, UINT flags);
WINUSERAPI BOOL WINAPI MoveWindow(HWND window, int x, int y, int width, int height, BOOL repaint);
WINUSERAPI BOOL WINAPI BringWindowToTop(HWND window);

WINUSERAPI BOOL WINAPI GetClientRect(HWND window, LPRECT rect);
WINUSERAPI BOOL WINAPI GetWindowRect(HWND window, LPRECT rect);
WINUSERAPI BOOL WINAPI ScreenToClient(HWND window, LPPOINT point);
WINUSERAPI BOOL WINAPI ClientToScreen(HWND window, LPPOINT point);
// A null window stands for the screen. A RECT can be converted as two points, with a count of 2.
WINUSERAPI int WINAPI MapWindowPoints(HWND from, HWND to, LPPOINT points, UINT count);

WINUSERAPI BOOL WINAPI SetWindowTextW(HWND window, LPCWSTR text);
// maxCount includes the terminator: a text of length 5 needs a buffer of 6, so allocate
// GetWindowTextLengthW plus one.
WINUSERAPI int WINAPI GetWindowTextW(HWND window, LPWSTR text, int maxCount);
WINUSERAPI int WINAPI GetWindowTextLengthW(HWND window);

WINUSERAPI BOOL WINAPI SetForegroundWindow(HWND window);
WINUSERAPI HWND WINAPI GetForegroundWindow();
WINUSERAPI HWND WINAPI SetActiveWindow(HWND window);
WINUSERAPI HWND WINAPI GetActiveWindow();
WINUSERAPI HWND WINAPI SetFocus(HWND window);
WINUSERAPI HWND WINAPI GetFocus();

// Rectangle helpers.
WINUSERAPI BOOL WINAPI SetRect(LPRECT rect, int left, int top, int right, int bottom);
WINUSERAPI BOOL WINAPI SetRectEmpty(LPRECT rect);
WINUSERAPI BOOL WINAPI CopyRect(LPRECT destination, const RECT* source);
// Moves both opposite edges, so the width grows by twice dx: {10, 10, 20, 20} with 2 and 3 becomes
// {8, 7, 22, 23}. Negative amounts shrink it.
WINUSERAPI BOOL WINAPI InflateRect(LPRECT rect, int dx, int dy);
WINUSERAPI BOOL WINAPI OffsetRect(LPRECT rect, int dx, int dy);
WINUSERAPI BOOL WINAPI IsRectEmpty(const RECT* rect);
// The right and bottom edges lie outside: {0, 0, 10, 10} contains (9, 9) but not (10, 9).
WINUSERAPI BOOL WINAPI PtInRect(const RECT* rect, POINT point);
// FALSE with an emptied destination when the rectangles do not overlap; sharing only an edge is no
// overlap.
WINUSERAPI BOOL WINAPI IntersectRect(LPRECT destination, const RECT* a, const RECT* b);
WINUSERAPI BOOL WINAPI UnionRect(LPRECT destination, const RECT* a, const RECT* b);
WINUSERAPI BOOL WINAPI EqualRect(const RECT* a, const RECT* b);

// These macros replace the bare word wherever it appears after this header, so a class method
// named GetClassName is renamed too. Code that declares and code that calls such a method must
// both see the macro, or neither.
#define RegisterClass RegisterClassW
#define UnregisterClass UnregisterClassW
#define GetClassInfo GetClassInfoW
#define GetClassName GetClassNameW
#define CreateWindowEx CreateWindowExW
#define CreateWindow CreateWindowW
#define DefWindowProc DefWindowProcW
#define CallWindowProc CallWindowProcW
#define GetWindowLong GetWindowLongW
#define SetWindowLong SetWindowLongW
#define GetWindowLongPtr GetWindowLongPtrW
#define SetWindowLongPtr SetWindowLongPtrW
#define FindWindow FindWindowW
#define SetWindowText SetWindowTextW
#define GetWindowText GetWindowTextW
#define GetWindowTextLength GetWindowTextLengthW
