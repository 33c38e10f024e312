#include "automation/AutomationServer.h"

#include <algorithm>
#include <chrono>

#include <nlohmann/json.hpp>

#include "automation/AutomationRequests.h"
#include "automation/KeyNames.h"
#include "automation/WindowSearch.h"
#include "automation/WindowTree.h"
#include "display/Screen.h"
#include "kernel/Unicode.h"
#include "user/Compositor.h"
#include "user/IdleWork.h"
#include "user/Keyboard.h"
#include "user/ProcessRequests.h"
#include "user/UserLock.h"

namespace nimbrel::automation {
namespace {

using nlohmann::json;
using Clock = std::chrono::steady_clock;
using user::RequestAnswer;

// How long a request waits for a busy program to settle when the caller
// gives no time of its own: long enough for any screen of the program to
// open, short enough that a hung program is reported.
constexpr auto kSettleTime = std::chrono::seconds(5);
constexpr std::int64_t kLongestWaitMs = 10 * 60 * 1000;

RequestAnswer Answer(const json& document)
{
    // A text the program holds may not be valid UTF-16 (a lone surrogate).
    return {0, document.dump(-1, ' ', false, json::error_handler_t::replace)};
}

RequestAnswer Failure(DWORD status)
{
    return {status, {}};
}

Clock::time_point DeadlineOf(const json& request)
{
    const auto timeout = request.value("timeoutMs", std::int64_t{0});
    return Clock::now() + std::chrono::milliseconds(std::clamp<std::int64_t>(timeout, 0, kLongestWaitMs));
}

json HandleJson(HWND hwnd)
{
    return {{"hwnd", static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(hwnd))}};
}

RequestAnswer ServeTree(std::string_view)
{
    // A busy thread would keep each control's answer waiting: then the
    // windows are listed without what only the controls know.
    const bool idle = user::WaitForInputIdle(Clock::now() + kSettleTime);
    return Answer(WindowTreeDocument(idle));
}

RequestAnswer ServeKey(std::string_view body)
{
    const json request = json::parse(body, nullptr, false);
    if (!request.is_object() || !request.contains("key") || !request["key"].is_string())
        return Failure(ERROR_INVALID_PARAMETER);
    const auto stroke = ParseKeyName(request["key"].get<std::string>());
    if (!stroke)
        return Failure(ERROR_INVALID_PARAMETER);
    const auto deadline = DeadlineOf(request);
    // Each key after the previous one was taken and handled: a key that
    // opens a dialog has its dialog up before the next key comes.
    if (!user::WaitForInputIdle(deadline))
        return Failure(ERROR_TIMEOUT);
    const bool given = stroke->virtualKey ? user::PressKey(stroke->virtualKey) : user::InjectText(stroke->text);
    if (!given)
        return Failure(ERROR_INVALID_WINDOW_HANDLE);
    if (!user::WaitForInputIdle(deadline))
        return Failure(ERROR_TIMEOUT);
    return {0, {}};
}

RequestAnswer ServeScreenshot(std::string_view)
{
    const auto deadline = Clock::now() + kSettleTime;
    user::WaitForInputIdle(deadline);
    // While a window is being drawn on the screen is composed at the next
    // idle moment; the picture waits for it (or shows the last one).
    for (;;) {
        const auto seen = user::IdleCount();
        if (user::ComposeScreen() || Clock::now() >= deadline)
            break;
        user::WaitForIdleAfter(seen, deadline);
    }
    gdi::Surface screen;
    {
        // The screen is composed under the user lock.
        user::Lock lock(user::UserMutex());
        screen = display::ScreenSurface();
    }
    std::string png;
    if (!display::EncodePng(screen, png))
        return Failure(ERROR_INTERNAL_ERROR);
    return {0, std::move(png)};
}

RequestAnswer ServeClose(std::string_view)
{
    const HWND main = MainWindow();
    if (!main)
        return Failure(ERROR_INVALID_WINDOW_HANDLE);
    // Posted, as the task manager does: the program may ask before it closes.
    if (!PostMessageW(main, WM_CLOSE, 0, 0))
        return Failure(ERROR_INVALID_WINDOW_HANDLE);
    // The answer comes once the program handled it (if it ends, never).
    user::WaitForInputIdle(Clock::now() + kSettleTime);
    return Answer(HandleJson(main));
}

std::optional<WindowQuery> QueryOf(const json& request)
{
    WindowQuery query;
    if (const auto text = request.find("text"); text != request.end() && text->is_string())
        query.text = kernel::FromUtf8(text->get<std::string>());
    if (const auto dialog = request.find("dialog"); dialog != request.end() && dialog->is_number_integer()) {
        const auto id = dialog->get<std::int64_t>();
        if (id <= 0 || id > 0xFFFF)
            return std::nullopt;
        query.dialog = static_cast<WORD>(id);
    }
    if (!query.text && !query.dialog)
        return std::nullopt;
    return query;
}

RequestAnswer ServeWait(std::string_view body)
{
    const json request = json::parse(body, nullptr, false);
    if (!request.is_object())
        return Failure(ERROR_INVALID_PARAMETER);
    const auto query = QueryOf(request);
    if (!query)
        return Failure(ERROR_INVALID_PARAMETER);
    const auto deadline = DeadlineOf(request);
    // Windows change when a thread handles its messages, after which it
    // goes idle: each idle moment is a time to look again. The short poll
    // covers a thread that changes windows without ever waiting.
    constexpr auto kPoll = std::chrono::milliseconds(100);
    for (;;) {
        const auto seen = user::IdleCount();
        if (const HWND found = FindShownWindow(*query))
            return Answer(HandleJson(found));
        const auto now = Clock::now();
        if (now >= deadline)
            return Failure(ERROR_TIMEOUT);
        user::WaitForIdleAfter(seen, std::min(deadline, now + kPoll));
    }
}

void Register(Request kind, RequestAnswer (*handler)(std::string_view))
{
    user::RegisterRequestHandler(static_cast<std::uint32_t>(kind), handler);
}

// Registers the handlers when the platform library is loaded.
struct Registrar {
    Registrar() { RegisterAutomationRequests(); }
} registrar;

}  // namespace

void RegisterAutomationRequests()
{
    Register(Request::Tree, ServeTree);
    Register(Request::Key, ServeKey);
    Register(Request::Screenshot, ServeScreenshot);
    Register(Request::Close, ServeClose);
    Register(Request::Wait, ServeWait);
}

}  // namespace nimbrel::automation
