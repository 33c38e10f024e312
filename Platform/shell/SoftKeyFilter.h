// The keys a menu bar takes: the two soft keys and the Back key, while a
// window with a menu bar has the focus and no pop-up menu is open (an open
// menu takes its keys itself). Installed once per process, with the first
// menu bar.
#pragma once

namespace nimbrel::shell {

void InstallSoftKeyFilter();

}  // namespace nimbrel::shell
