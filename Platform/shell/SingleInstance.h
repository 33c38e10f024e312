// The single-instance function of the shell library (ordinal 209): a program
// holds a lock named after its main window's class for as long as it runs,
// and a second start finds the first by that lock and its window by the
// class. The lock is a file lock in the device's run/ folder, so the system
// releases it when the holding process ends, however it ends.
#pragma once

#include "windows.h"

namespace nimbrel::shell {

// With the lock free: takes it, *handle holds it (CloseHandle releases it),
// *found is FALSE and *window null. With the lock held by a live process
// (this one included): *handle null, *found TRUE, *window that instance's
// main window when it has one yet. E_INVALIDARG for a missing argument or
// class name; a failure of the device's file system gives its error.
HRESULT FindInstance(LPCWSTR className, DWORD flags, HANDLE* handle, HWND* window, BOOL* found);

}  // namespace nimbrel::shell
