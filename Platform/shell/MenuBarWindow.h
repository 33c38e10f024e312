// The menu bar's own window, of the class "menu_worker" as on the device: it
// is owned by the window whose menu bar it is and never shows on the screen;
// its labels show in the soft-key bar. The key filter hands it the soft keys
// and the Back key; it answers the SHCMBM_ messages.
#pragma once

#include "windows.h"

namespace nimbrel::shell {

// Registered on first use.
LPCWSTR MenuBarClass();

// Posted by the key filter: wParam the key, lParam 1 for a press and 0 for
// a release.
constexpr UINT MenuBarKeyMessage = WM_USER + 500;

}  // namespace nimbrel::shell
