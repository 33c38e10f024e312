// ui: drives the running program as a person would: reads its windows and
// its screen, presses its keys, waits for what it shows and asks it to
// close. The program is the process in front (whose window in front was
// activated last), or with --class the one that has a top-level window of
// that class, shown or hidden.
#include <poll.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <sstream>
#include <thread>

#include "Commands.h"
#include "UiTreeText.h"
#include "automation/AutomationRequests.h"
#include "automation/KeyNames.h"
#include "kernel/Unicode.h"
#include "user/ProcessRequests.h"

namespace nimbrel::tool {
namespace {

using automation::Request;
using Clock = std::chrono::steady_clock;
using nlohmann::json;

const std::string kNoProgram = "no program with a window is running on this device";
// How long one key may keep the program busy.
constexpr std::chrono::seconds kKeyTime{10};
// How long one wait request lasts before the program in front is looked for
// again.
constexpr std::chrono::milliseconds kWaitSlice{250};

std::string Ended(DWORD pid)
{
    return "the program (process " + std::to_string(pid) + ") is no longer running";
}

// With a class name, the first listed process that has a matching window wins, compared without
// regard to case, and no match gives nullopt instead of falling back to the program in front.
// Without a name the result is empty only when no process is listed.
std::optional<user::DeviceProcess> FindProcess(const std::string& className)
{
    auto processes = user::DeviceProcesses(false);
    if (!className.empty()) {
        const std::u16string wanted = kernel::FoldCase(kernel::FromUtf8(className));
        for (auto& process : processes) {
            for (const auto& window : process.windows) {
                if (kernel::FoldCase(window.className) == wanted)
                    return std::move(process);
            }
        }
        return std::nullopt;
    }
    const user::DeviceProcess* front = nullptr;
    // One pass keeps the best candidate so far: a process with a foreground window beats one
    // without, and between equals the later activation wins. Given A without one, activated at 50,
    // then B with one at 20 and C with one at 30, front goes from A to B to C.
    for (const auto& process : processes) {
        const bool inFront = process.foreground != nullptr;
        const bool frontInFront = front && front->foreground != nullptr;
        if (!front || (inFront && !frontInFront) ||
            (inFront == frontInFront && process.activatedAt > front->activatedAt))
            front = &process;
    }
    if (!front)
        return std::nullopt;
    // front points into the local list, so the process is copied out before that list goes.
    return *front;
}

// Turns a missing process into the error the user sees. The processes are listed a second time to
// tell an empty device from one where only the class does not match. Callers keep just the pid, so
// the program may end before a request reaches it.
DWORD PickProcess(const std::string& className)
{
    if (const auto process = FindProcess(className))
        return process->pid;
    if (className.empty() || user::DeviceProcesses(false).empty())
        throw CommandError(kNoProgram);
    throw CommandError("no running program has a window of the class \"" + className + "\"");
}

bool IsRunning(DWORD pid)
{
    for (const auto& process : user::DeviceProcesses(false)) {
        if (process.pid == pid)
            return true;
    }
    return false;
}

// A connection that broke may be the first sign of a process that is
// ending: waits (a little) for its end.
bool EndsWithin(DWORD pid, std::chrono::milliseconds time)
{
    // A pidfd becomes readable when its process terminates, and unlike waitpid it works for
    // processes that are not children of this one.
    const int fd = static_cast<int>(::syscall(SYS_pidfd_open, static_cast<pid_t>(pid), 0));
    // ESRCH means the process is already gone; after any other failure its state is unknown and
    // the result is false.
    if (fd < 0)
        return errno == ESRCH;
    pollfd ended{fd, POLLIN, 0};
    const int ready = ::poll(&ended, 1, static_cast<int>(time.count()));
    ::close(fd);
    // poll gives 0 when the time runs out and -1 on an error; both count as not ended.
    return ready > 0;
}

std::string StatusText(DWORD pid, std::uint32_t status)
{
    if (status == ERROR_NOT_SUPPORTED)
        return "the program (process " + std::to_string(pid) + ") does not answer automation requests";
    return "the program (process " + std::to_string(pid) + ") refused the request (error " +
        std::to_string(status) + ")";
}

// Asks the process; a process that does not answer is an error.
std::string Ask(DWORD pid, Request kind, const std::string& body = {})
{
    const auto answer = user::SendProcessRequest(pid, static_cast<std::uint32_t>(kind), body);
    // A process gone from the device's list, or one that ends within half a second, is reported as
    // ended; one that stays is reported as not answering. The wait is skipped when the list
    // already lacks the process.
    if (!answer) {
        if (!IsRunning(pid) || EndsWithin(pid, std::chrono::milliseconds(500)))
            throw CommandError(Ended(pid));
        throw CommandError("the program (process " + std::to_string(pid) + ") does not answer");
    }
    if (answer->status != 0)
        throw CommandError(StatusText(pid, answer->status));
    return answer->body;
}

// The callback runs during the later parse, after this function has returned, so it holds its
// options through shared pointers. The other Add functions here do the same.
void AddTree(CLI::App& ui, std::shared_ptr<std::string> className)
{
    auto json = std::make_shared<bool>(false);
    auto* tree = ui.add_subcommand("tree", "the program's windows, soft keys and open menu");
    tree->add_flag("--json", *json, "print JSON");
    tree->add_option("--class", *className, "the program with a top-level window of this class");
    tree->callback([json, className] {
        const DWORD pid = PickProcess(*className);
        // With exceptions turned off, a parse failure gives a discarded value, tested below. In
        // front of :: only types, namespaces and templates are looked up, so json::parse means the
        // library's type although the local flag is also called json.
        const auto document = json::parse(Ask(pid, Request::Tree), nullptr, false);
        if (document.is_discarded())
            throw CommandError("the program (process " + std::to_string(pid) + ") sent a tree that is not JSON");
        if (*json) {
            PrintJson(document);
            return;
        }
        std::cout << UiTreeText(document);
    });
}

// Gives one key; false when the process ended while it handled it.
bool GiveKey(DWORD pid, const std::string& key)
{
    const json body = {{"key", key}, {"timeoutMs", std::chrono::milliseconds(kKeyTime).count()}};
    const auto answer = user::SendProcessRequest(pid, static_cast<std::uint32_t>(Request::Key), body.dump());
    if (!answer) {
        // A key may make the program exit, so it gets two seconds here, against half a second in
        // Ask, before silence counts as an error.
        if (!IsRunning(pid) || EndsWithin(pid, std::chrono::seconds(2)))
            return false;
        throw CommandError("the program (process " + std::to_string(pid) + ") does not answer");
    }
    switch (answer->status) {
    case 0:
        return true;
    case ERROR_TIMEOUT:
        throw CommandError("the program (process " + std::to_string(pid) + ") did not take the key " + key +
            " within " + std::to_string(kKeyTime.count()) + " s");
    case ERROR_INVALID_WINDOW_HANDLE:
        throw CommandError("the program (process " + std::to_string(pid) + ") has no window to take the key " + key);
    case ERROR_INVALID_PARAMETER:
        throw CommandError("unknown key name \"" + key + "\"");
    default:
        throw CommandError(StatusText(pid, answer->status));
    }
}

void AddKeys(CLI::App& ui, std::shared_ptr<std::string> className)
{
    auto keys = std::make_shared<std::vector<std::string>>();
    auto* command = ui.add_subcommand("keys", std::string("press keys, in order, each once the program handled the "
                                                          "one before: ") + automation::KeyNameList());
    command->add_option("KEY", *keys, "key names")->required();
    command->add_option("--class", *className, "the program with a top-level window of this class");
    command->callback([keys, className] {
        // All names are checked before the first key goes out, so a misspelt third key does not
        // leave the program with two keys already pressed.
        for (const auto& key : *keys) {
            if (!automation::ParseKeyName(key))
                throw CommandError("unknown key name \"" + key + "\" (the keys: " + automation::KeyNameList() + ")");
        }
        // The pid is picked once: later keys go to the same process even if another program comes
        // in front meanwhile.
        const DWORD pid = PickProcess(*className);
        for (std::size_t i = 0; i < keys->size(); ++i) {
            if (GiveKey(pid, (*keys)[i]))
                continue;
            // The program ended on this key: fine for the last one.
            if (i + 1 == keys->size())
                return;
            // If the second of three keys ends the program, the third cannot be delivered, so the
            // error names the second.
            throw CommandError(Ended(pid) + ": it ended after the key " + (*keys)[i]);
        }
    });
}

// Writes beside the target and renames over it, so that path does not show a half-written file:
// shot.png is first shot.png.partial. The temporary file shares the target's directory because a
// rename does not work across file systems.
void WriteWhole(const std::filesystem::path& path, const std::string& bytes)
{
    std::filesystem::path partial = path;
    partial += ".partial";
    {
        std::ofstream file(partial, std::ios::binary | std::ios::trunc);
        file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        // Closing flushes the buffer, so the check must come after it; otherwise a disk that fills
        // up on the last bytes would go unnoticed.
        file.close();
        if (!file) {
            // The removal takes its own error code, so a failed cleanup does not throw in place of
            // the message about the write.
            std::error_code ignored;
            std::filesystem::remove(partial, ignored);
            throw CommandError("cannot write " + path.string());
        }
    }
    std::error_code error;
    std::filesystem::rename(partial, path, error);
    if (error) {
        std::filesystem::remove(partial, error);
        throw CommandError("cannot write " + path.string());
    }
}

void AddScreenshot(CLI::App& ui, std::shared_ptr<std::string> className)
{
    auto file = std::make_shared<std::string>();
    auto* command = ui.add_subcommand("screenshot", "write the program's screen as a PNG file");
    command->add_option("FILE", *file, "the PNG file to write")->required();
    command->add_option("--class", *className, "the program with a top-level window of this class");
    command->callback([file, className] {
        const DWORD pid = PickProcess(*className);
        // The answer is fetched before WriteWhole starts, so a refused request leaves an existing
        // file as it was.
        WriteWhole(*file, Ask(pid, Request::Screenshot));
    });
}

// What to wait for and how long, in seconds. An empty text makes dialog the thing awaited.
struct WaitOptions {
    std::string text;
    int dialog = 0;
    double timeout = 10;
};

// A stream prints 10 as 10 and 2.5 as 2.5, where std::to_string would pad to six decimals. Callers
// pass the limit, not a measured time.
std::string Waited(double seconds)
{
    std::ostringstream text;
    text << " (waited " << seconds << " s)";
    return text.str();
}

std::string NotFound(const WaitOptions& options)
{
    const std::string what = options.text.empty()
        ? "no dialog made from the template " + std::to_string(options.dialog) + " is visible"
        : "no visible window shows \"" + options.text + "\"";
    return what + Waited(options.timeout);
}

// Returns on the first status 0. ERROR_TIMEOUT means that the slice passed, and the loop looks up
// the process afresh; any other status ends the wait with an error. With a limit of 0.6 s the
// slices are 250, 250 and about 100 ms.
void Wait(const WaitOptions& options, const std::string& className)
{
    const auto deadline = Clock::now() + std::chrono::duration_cast<Clock::duration>(
        std::chrono::duration<double>(options.timeout));
    json body = options.text.empty() ? json{{"dialog", options.dialog}} : json{{"text", options.text}};
    bool sawProcess = false;
    for (;;) {
        bool waited = false;
        if (const auto process = FindProcess(className)) {
            sawProcess = true;
            // In slices: another program may come in front meanwhile.
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
            // The sleep below can run past the deadline, which makes left negative; it is then
            // sent as 0. With a limit of 0 a program that is found still gets one request.
            body["timeoutMs"] = std::clamp<std::int64_t>(left.count(), 0, kWaitSlice.count());
            const auto answer = user::SendProcessRequest(process->pid, static_cast<std::uint32_t>(Request::Wait),
                body.dump());
            if (answer && answer->status == 0)
                return;
            if (answer && answer->status != ERROR_TIMEOUT)
                throw CommandError(StatusText(process->pid, answer->status));
            waited = answer.has_value();
        }
        if (Clock::now() >= deadline) {
            // Having seen a program once decides the message, even if it has ended since.
            if (sawProcess)
                throw CommandError(NotFound(options));
            throw CommandError(kNoProgram + Waited(options.timeout));
        }
        // No program yet, or one that ended or does not serve yet: a short
        // poll of the device's processes.
        if (!waited)
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
}

void AddWait(CLI::App& ui, std::shared_ptr<std::string> className)
{
    auto options = std::make_shared<WaitOptions>();
    auto* command = ui.add_subcommand("wait", "wait until the program shows a text or a dialog (exit code 1 when "
                                              "it does not in time)");
    auto* text = command->add_option("--text", options->text, "a text that a visible window shows or drew");
    auto* dialog = command->add_option("--dialog", options->dialog, "the template id of a dialog")
                       ->check(CLI::Range(1, 0xFFFF));
    // Giving both options is a parse error from the library; giving neither is caught in the
    // callback.
    text->excludes(dialog);
    command->add_option("--timeout", options->timeout, "seconds to wait (default 10)")->check(CLI::Range(0.0, 600.0));
    command->add_option("--class", *className, "the program with a top-level window of this class");
    command->callback([options, className, text, dialog] {
        if (text->count() == 0 && dialog->count() == 0)
            throw CommandError("ui wait needs --text T or --dialog ID");
        Wait(*options, *className);
    });
}

void AddClose(CLI::App& ui, std::shared_ptr<std::string> className)
{
    auto* command = ui.add_subcommand("close", "ask the program to close, as the task manager does (WM_CLOSE to its "
                                               "main window)");
    command->add_option("--class", *className, "the program with a top-level window of this class");
    command->callback([className] {
        const DWORD pid = PickProcess(*className);
        // Ask is not used here, since it would turn a program that ends without answering into an
        // error. Status 0 returns at once, without waiting for the process to end.
        const auto answer = user::SendProcessRequest(pid, static_cast<std::uint32_t>(Request::Close), {});
        // A program that ends as it closes sends no answer.
        if (!answer && (!IsRunning(pid) || EndsWithin(pid, std::chrono::seconds(2))))
            return;
        if (!answer)
            throw CommandError("the program (process " + std::to_string(pid) + ") does not answer");
        if (answer->status == ERROR_INVALID_WINDOW_HANDLE)
            throw CommandError("the program (process " + std::to_string(pid) + ") has no window to close");
        if (answer->status != 0)
            throw CommandError(StatusText(pid, answer->status));
    });
}

}  // namespace

void AddUiCommands(CLI::App& app)
{
    auto* ui = app.add_subcommand("ui", "drive the running program: its windows, keys and screen");
    ui->require_subcommand(1);
    // One string serves --class on ui itself and on its subcommands, so the option works before or
    // after the subcommand's name.
    auto className = std::make_shared<std::string>();
    ui->add_option("--class", *className, "the program with a top-level window of this class (default: the "
                                          "program in front)");
    AddTree(*ui, className);
    AddKeys(*ui, className);
    AddScreenshot(*ui, className);
    AddWait(*ui, className);
    AddClose(*ui, className);
}

}  // namespace nimbrel::tool
