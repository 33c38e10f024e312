/*
 * Carries messages and window queries to other processes of the device and finds windows across
 * all of them. Sends and posts first pass the same test on the message id, then encode handle and
 * parameters as numbers for the process named in the handle. A send keeps its connection open
 * until the handler's result comes back, while a post or a window query needs only the status of
 * one request. FindWindowW looks through this process's table under the user lock and turns to the
 * other processes' window lists only when that finds nothing.
 */
#include "user/RemoteWindows.h"

#include <sys/socket.h>

#include <thread>

#include "kernel/FileDescriptor.h"
#include "kernel/Unicode.h"
#include "user/ApiGuard.h"
#include "user/MessageDelivery.h"
#include "user/ProcessRequests.h"
#include "user/ThreadQueue.h"
#include "user/Window.h"
#include "user/WindowClass.h"
#include "user/WindowTable.h"
#include "user/Wire.h"

namespace nimbrel::user {

bool CrossesProcesses(UINT message)
{
    // Ids from RegisterWindowMessageW pass here too, as they start at 0xC000, above WM_USER.
    if (message >= WM_USER)
        return true;
    switch (message) {
    case WM_NULL:
    case WM_MOVE:
    case WM_SIZE:
    case WM_ACTIVATE:
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
    case WM_ENABLE:
    case WM_SETREDRAW:
    case WM_GETTEXTLENGTH:
    case WM_PAINT:
    case WM_CLOSE:
    case WM_QUERYENDSESSION:
    case WM_QUIT:
    case WM_SHOWWINDOW:
    case WM_ACTIVATEAPP:
    case WM_CANCELMODE:
    case WM_KEYDOWN:
    case WM_KEYUP:
    case WM_CHAR:
    case WM_DEADCHAR:
    case WM_SYSKEYDOWN:
    case WM_SYSKEYUP:
    case WM_SYSCHAR:
    case WM_COMMAND:
    case WM_SYSCOMMAND:
    case WM_TIMER:
    case WM_HSCROLL:
    case WM_VSCROLL:
    case WM_CONTEXTMENU:
    case WM_HOTKEY:
        return true;
    default:
        return message >= WM_MOUSEFIRST && message <= WM_MOUSELAST;
    }
}

LRESULT SendToRemoteWindow(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, bool* delivered,
    std::optional<std::chrono::steady_clock::time_point> deadline)
{
    // Cleared first, so each early return below reads as not delivered; a result of 0 alone could
    // also be the handler's own answer.
    if (delivered)
        *delivered = false;
    if (!CrossesProcesses(message)) {
        SetLastError(ERROR_MESSAGE_SYNC_ONLY);
        return 0;
    }
    kernel::FileDescriptor connection(ConnectToProcess(HandleProcessId(hwnd)));
    const std::string body = EncodeWindowMessage(WindowMessage{HandleValue(hwnd), message,
        static_cast<std::uint64_t>(wParam), static_cast<std::int64_t>(lParam)});
    if (!connection.Valid() || !WriteRequest(connection.Get(), static_cast<std::uint32_t>(RequestKind::SendMessage), body)) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return 0;
    }

    // The answer is read on a helper thread while this thread serves what is
    // sent to its own windows (the receiver may send back while handling).
    Lock lock(UserMutex());
    const auto self = CurrentQueue(lock);
    // Shared by this thread and the reader; its fields are written under the user lock.
    auto reply = std::make_shared<SentMessage>();
    reply->waiter = self;
    // The reader borrows the raw descriptor, so connection must stay open until the join below.
    std::thread reader([fd = connection.Get(), reply] {
        RequestAnswer answer;
        const bool answered = ReadAnswer(fd, answer.status, answer.body);
        // A lost connection, a nonzero status and a body that does not decode all end as a failed
        // reply.
        const auto result = answered && answer.status == 0 ? DecodeInt64(answer.body) : std::nullopt;
        Lock readerLock(UserMutex());
        reply->failed = !result;
        reply->result = result.value_or(0);
        // Result and failure are stored before done is set and the waiter woken, all under one
        // lock, so the waiter cannot see half an answer.
        reply->done = true;
        reply->waiter->Wake();
    });
    const bool answered = WaitForReply(lock, *self, *reply, deadline);
    // Must come before the join: the reader takes this lock to store its answer, and joining with
    // it held would deadlock.
    lock.unlock();
    if (!answered)
        ::shutdown(connection.Get(), SHUT_RDWR);  // ends the helper's read
    // From here the reader is finished, so reply can be read without the lock and the connection
    // may close.
    reader.join();
    if (!answered) {
        SetLastError(ERROR_TIMEOUT);
        return 0;
    }
    if (reply->failed) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return 0;
    }
    if (delivered)
        *delivered = true;
    return reply->result;
}

bool PostToRemoteWindow(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (!CrossesProcesses(message)) {
        SetLastError(ERROR_MESSAGE_SYNC_ONLY);
        return false;
    }
    const auto answer = SendProcessRequest(HandleProcessId(hwnd), static_cast<std::uint32_t>(RequestKind::PostMessage),
        EncodeWindowMessage(WindowMessage{HandleValue(hwnd), message, static_cast<std::uint64_t>(wParam),
            static_cast<std::int64_t>(lParam)}));
    if (!answer) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return false;
    }
    // The receiver's status is an error code and becomes this thread's last error unchanged.
    if (answer->status != 0) {
        SetLastError(answer->status);
        return false;
    }
    return true;
}

// A process that cannot be reached counts as having no such window.
bool IsRemoteWindow(HWND hwnd)
{
    const auto answer = SendProcessRequest(HandleProcessId(hwnd), static_cast<std::uint32_t>(RequestKind::IsWindow),
        EncodeInt64(static_cast<std::int64_t>(HandleValue(hwnd))));
    return answer && answer->status == 0;
}

}  // namespace nimbrel::user

using namespace nimbrel;
using namespace nimbrel::user;

namespace {

// Null matches any class. An integer name is first resolved to its class name through this
// process's table, then names are compared without regard to case.
bool SameClass(const std::u16string& className, LPCWSTR wanted)
{
    if (!wanted)
        return true;
    if (IsIntegerName(wanted)) {
        const auto windowClass = ClassTable::Get().Find(wanted);
        return windowClass && kernel::FoldCase(windowClass->name) == kernel::FoldCase(className);
    }
    return kernel::FoldCase(className) == kernel::FoldCase(std::u16string_view(wanted));
}

// Null matches any title; otherwise the match is exact, letter case included, unlike for classes.
bool SameTitle(const std::u16string& title, LPCWSTR wanted)
{
    return !wanted || title == std::u16string_view(wanted);
}

}  // namespace

HWND WINAPI FindWindowW(LPCWSTR className, LPCWSTR windowName)
{
    return Guarded<HWND>(nullptr, [&]() -> HWND {
        {
            Lock lock(UserMutex());
            auto& table = WindowTable::Get();
            for (HWND hwnd : table.TopLevel()) {
                const auto window = table.Find(hwnd);
                if (window && SameClass(window->windowClass->name, className) && SameTitle(window->text, windowName))
                    return hwnd;
            }
            // Atoms are this process's own; other processes are searched by name.
            if (className && IsIntegerName(className))
                return nullptr;
        }
        // The user lock has been released by now, so gathering the other processes' windows does
        // not hold up this one's. Integer class names have already returned, so SameClass compares
        // only text here.
        for (const auto& process : DeviceProcesses(false)) {
            for (const auto& window : process.windows) {
                if (SameClass(window.className, className) && SameTitle(window.title, windowName))
                    return window.hwnd;
            }
        }
        return nullptr;
    });
}
