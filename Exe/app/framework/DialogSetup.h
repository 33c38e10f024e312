// What every full-screen dialog of the program does while it initialises:
// the screen-filling size, the soft-key menu bar (optionally taking over the
// Back key) and the fonts of its labels.
#pragma once

#include <initializer_list>

#include "windows.h"

// Sizes the dialog to the screen between the caption and soft-key bars. The
// shell's answer changes nothing for the dialog, so the result is always 0.
HRESULT MakeFullScreen(HWND dialog);

// Makes the soft-key menu bar of `owner` from menu `menuId` of `module` and
// stores it in *menuBar; a bar already there is destroyed first. With
// `takeOverBackKey` the Back key reaches the owner as WM_HOTKEY instead of
// taking the shell's Back action, so that dialogs with edit fields can hand it
// to the focused field. E_INVALIDARG without a handle pointer, E_FAIL when the
// shell cannot make the bar.
HRESULT CreateMenuBar(HWND owner, HINSTANCE module, UINT menuId, HWND* menuBar, bool takeOverBackKey);

// Gives each listed control of the dialog that exists the font, without
// redrawing. E_FAIL without a font.
HRESULT SetControlsFont(HWND dialog, HFONT font, std::initializer_list<int> controlIds);

// The Back key as a dialog that took it over receives it: WM_HOTKEY with the
// key in the high word of lParam.
bool IsBackKeyHotKey(LPARAM lParam);
