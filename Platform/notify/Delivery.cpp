#include "notify/Delivery.h"

#include <string>

#include "winbase.h"
#include "winuser.h"

namespace nimbrel::notify {
namespace {

// How long a started program may take to open the window that receives the
// message; the writer that made the change waits for it this long at most.
constexpr DWORD WindowBoundMs = 20000;
constexpr DWORD WindowPollMs = 20;

// The top-level window of any process with the class and the title (empty:
// any); null when there is none.
HWND FindTopLevelWindow(const std::u16string& className, const std::u16string& windowName)
{
    return FindWindowW(className.empty() ? nullptr : className.c_str(), windowName.empty() ? nullptr : windowName.c_str());
}

std::u16string Unquoted(const std::u16string& path)
{
    if (path.size() >= 2 && path.front() == u'"' && path.back() == u'"')
        return path.substr(1, path.size() - 2);
    return path;
}

// Waits until the started program's window exists, or the program has
// ended, or the bound has passed.
HWND WaitForWindow(HANDLE process, const Registration& registration)
{
    for (DWORD waited = 0; waited < WindowBoundMs; waited += WindowPollMs) {
        if (HWND window = FindTopLevelWindow(registration.className, registration.windowName))
            return window;
        if (WaitForSingleObject(process, WindowPollMs) == WAIT_OBJECT_0)
            return FindTopLevelWindow(registration.className, registration.windowName);
    }
    return nullptr;
}

void StartAndPost(const Firing& firing)
{
    const Registration& registration = firing.registration;
    const std::u16string program = Unquoted(registration.program);
    std::u16string commandLine = (registration.flags & RNAF_NONAMEONCMDLINE) ? u"" : registration.name;
    PROCESS_INFORMATION started{};
    if (!CreateProcessW(program.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, nullptr,
            &started))
        return;
    CloseHandle(started.hThread);
    const bool hasWindow = !registration.className.empty() || !registration.windowName.empty();
    if (hasWindow) {
        if (HWND window = WaitForWindow(started.hProcess, registration))
            PostMessageW(window, registration.message, firing.wParam, 0);
    }
    CloseHandle(started.hProcess);
}

}  // namespace

void Deliver(const Firing& firing)
{
    const Registration& registration = firing.registration;
    if (registration.kind == NotificationKind::Window) {
        PostMessageW(reinterpret_cast<HWND>(static_cast<std::uintptr_t>(registration.window)), registration.message,
            firing.wParam, static_cast<LPARAM>(registration.userData));
        return;
    }
    const bool hasWindow = !registration.className.empty() || !registration.windowName.empty();
    if (hasWindow) {
        if (HWND window = FindTopLevelWindow(registration.className, registration.windowName)) {
            PostMessageW(window, registration.message, firing.wParam, 0);
            return;
        }
    }
    StartAndPost(firing);
}

}  // namespace nimbrel::notify
