// Windows of other processes of the device: messages to them travel over
// their process's socket with their two integer parameters; a send waits
// for the answer through the whole handling, serving meanwhile what is sent
// to this thread's windows, and fails at once when the process is gone.
#pragma once

#include <chrono>
#include <optional>

#include "winbase.h"
#include "wingdi.h"
#include "winuser.h"

namespace nimbrel::user {

// Whether a message may cross processes: its parameters are numbers, not
// pointers into the sender's memory. System messages that carry pointers
// (WM_SETTEXT, WM_NOTIFY, ...) are refused with ERROR_MESSAGE_SYNC_ONLY;
// what a program defines from WM_USER up is its own business.
bool CrossesProcesses(UINT message);

// With a deadline the wait ends there (ERROR_TIMEOUT).
LRESULT SendToRemoteWindow(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, bool* delivered,
    std::optional<std::chrono::steady_clock::time_point> deadline = std::nullopt);
bool PostToRemoteWindow(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
bool IsRemoteWindow(HWND hwnd);

}  // namespace nimbrel::user
