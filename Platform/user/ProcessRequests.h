// What the user area offers other areas about the processes of the device:
// each GUI process serves a socket in run/ and lists its top-level windows
// there. Automation adds request kinds of its own (from 0x100 up) and
// nimbrel-device uses the client side to reach a running program.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "winbase.h"
#include "wingdi.h"
#include "winuser.h"

namespace nimbrel::user {

struct RequestAnswer {
    std::uint32_t status = 0;  // 0, or a platform error code
    std::string body;
};

// Serves a request kind; runs on a connection thread of the process's
// socket server, without the user lock. Kinds below 0x100 are the user
// area's own.
using RequestHandler = std::function<RequestAnswer(std::string_view body)>;
bool RegisterRequestHandler(std::uint32_t kind, RequestHandler handler);

// Starts this process's socket server (it starts by itself with the first
// top-level window).
void ServeProcessRequests();

// Sends a request to a process and waits for the answer (without serving
// any messages: use it from threads without windows, or for quick
// requests). Nothing when the process serves no socket or does not answer.
std::optional<RequestAnswer> SendProcessRequest(DWORD pid, std::uint32_t kind, std::string_view body);

struct DeviceWindow {
    HWND hwnd = nullptr;
    std::u16string className;
    std::u16string title;
    bool visible = false;
};

struct DeviceProcess {
    DWORD pid = 0;
    HWND foreground = nullptr;      // its window in front, if any
    std::int64_t activatedAt = 0;   // host time (microseconds) its foreground last changed
    std::vector<DeviceWindow> windows;  // top-level windows, the top of the z-order first
};

// The live processes of the device that registered windows (this process
// too when `includeSelf`); entries of processes that ended are ignored.
std::vector<DeviceProcess> DeviceProcesses(bool includeSelf);

}  // namespace nimbrel::user
