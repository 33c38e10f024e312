// The requests `nimbrel-device ui` sends to a GUI process over the socket
// the process serves in run/ (user/ProcessRequests.h), and their bodies.
// Requests and answers are JSON texts, except the screenshot's PNG bytes;
// an answer's status is 0 or a platform error code.
#pragma once

#include <cstdint>

namespace nimbrel::automation {

enum class Request : std::uint32_t {
    // Body: empty. Answer: the `ui tree` document {"pid", "windows",
    // "softkeys", "menu"}.
    Tree = 0x100,
    // Body: {"key": name, "timeoutMs"}. The key is given to the thread that
    // takes the keys once it is idle, and the answer comes when that thread
    // is idle again. ERROR_INVALID_PARAMETER: an unknown key name;
    // ERROR_INVALID_WINDOW_HANDLE: no window takes keys; ERROR_TIMEOUT: the
    // program stayed busy.
    Key = 0x101,
    // Body: empty. Answer: the screen as a PNG file's bytes.
    Screenshot = 0x102,
    // Body: empty. WM_CLOSE is posted to the main window; the answer
    // {"hwnd"} comes once the program handled it, none when it ended.
    // ERROR_INVALID_WINDOW_HANDLE: the process has no window.
    Close = 0x103,
    // Body: {"text": T} or {"dialog": ID}, and "timeoutMs". Answers {"hwnd"}
    // of the first visible window showing T (its text or a text drawn at its
    // last paint contains it) or of a visible dialog made from template ID;
    // ERROR_TIMEOUT when none appeared in time.
    Wait = 0x104,
};

}  // namespace nimbrel::automation
