// The Back key: handed to the window with the focus (an edit field deletes
// the character before its caret and says so), and otherwise the platform's
// own Back action, which ends a dialog with IDCANCEL.
#pragma once

#include "windows.h"

namespace nimbrel::shell {

// The hot key id of a key whose action a menu bar's owner took over, in the
// range the platform keeps for its own hot keys, so that it never equals an
// id a program registered.
constexpr WPARAM OverriddenKeyHotKeyId(UINT key)
{
    return 0xC000 | (key & 0xFF);
}

// True for a window the dialog manager made (a dialog of any class).
bool IsDialogWindow(HWND hwnd);

// The platform's Back action on a top-level window: WM_COMMAND IDCANCEL to a
// dialog; a normal window does nothing.
void DefaultBackAction(HWND topLevel);

// Hands a Back key message to the calling thread's focus window and takes
// the Back action on its top-level window (or on `fallback` when the thread
// has no focus) when nothing took a key press. `message` is WM_HOTKEY (with
// VK_TBACK in lParam's high word, MOD_KEYUP in its low word for a release),
// WM_KEYDOWN or WM_KEYUP.
void SendBackToFocus(UINT message, WPARAM wParam, LPARAM lParam, HWND fallback);

}  // namespace nimbrel::shell
