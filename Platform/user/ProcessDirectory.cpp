/*
 * Publishes this process's top-level windows as a JSON file in the device's run folder, and reads
 * the files that other processes put there. Update, called with the user lock held, has Register
 * take the lock file, starts the socket server and rewrites the list if its text changed.
 * DeviceProcesses goes the other way: it scans the folder, skips entries whose lock nobody holds
 * and parses the rest. When the device generation changes, Register starts afresh for the new
 * device.
 */
#include "user/ProcessDirectory.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

#include "device/Clock.h"
#include "device/DeviceDirectory.h"
#include "kernel/FileDescriptor.h"
#include "kernel/Unicode.h"
#include "user/ProcessRequests.h"
#include "user/ProcessServer.h"
#include "user/Window.h"
#include "user/WindowClass.h"
#include "user/WindowTable.h"

namespace nimbrel::user {
namespace {

// For pid 1234 and the suffix ".lock" the file name is user-1234.lock. DeviceProcesses takes such
// names apart again, so both must keep the same form.
std::filesystem::path EntryPath(DWORD pid, const char* suffix)
{
    return device::RunDirectory() / ("user-" + std::to_string(pid) + suffix);
}

DWORD SelfPid()
{
    return static_cast<DWORD>(::getpid());
}

std::string Describe(const WindowTable& table, HWND foreground, std::int64_t activatedAt)
{
    nlohmann::json windows = nlohmann::json::array();
    for (HWND hwnd : table.TopLevel()) {
        const auto window = table.Find(hwnd);
        if (!window)
            continue;
        windows.push_back({{"hwnd", HandleValue(hwnd)}, {"class", kernel::ToUtf8(window->windowClass->name)},
            {"title", kernel::ToUtf8(window->text)}, {"visible", window->IsVisibleSelf()}});
    }
    return nlohmann::json{{"pid", SelfPid()}, {"foreground", HandleValue(foreground)}, {"activatedAt", activatedAt},
        {"windows", windows}}
        .dump();
}

// Gives nothing when the file cannot be opened or is not a JSON object, and a process without
// windows when the list is missing.
std::optional<DeviceProcess> ReadEntry(const std::filesystem::path& path)
{
    std::ifstream in(path);
    if (!in)
        return std::nullopt;
    // The last argument turns exceptions off; malformed text comes back as a discarded value
    // instead.
    const auto parsed = nlohmann::json::parse(in, nullptr, false);
    if (parsed.is_discarded() || !parsed.is_object())
        return std::nullopt;
    DeviceProcess process;
    process.pid = parsed.value("pid", 0u);
    process.foreground = reinterpret_cast<HWND>(parsed.value("foreground", std::uint64_t(0)));
    process.activatedAt = parsed.value("activatedAt", std::int64_t(0));
    const auto windows = parsed.find("windows");
    if (windows == parsed.end() || !windows->is_array())
        return process;
    for (const auto& entry : *windows) {
        if (!entry.is_object())
            continue;
        DeviceWindow window;
        window.hwnd = reinterpret_cast<HWND>(entry.value("hwnd", std::uint64_t(0)));
        window.className = kernel::FromUtf8(entry.value("class", std::string()));
        window.title = kernel::FromUtf8(entry.value("title", std::string()));
        window.visible = entry.value("visible", false);
        process.windows.push_back(std::move(window));
    }
    return process;
}

}  // namespace

ProcessDirectory& ProcessDirectory::Get()
{
    static auto* directory = new ProcessDirectory;
    return *directory;
}

void ProcessDirectory::Register()
{
    if (lockFile_.Valid() && generation_ == device::Generation())
        return;
    // Drops the lock of the previous device and forgets what was written there, so that Update
    // writes the full list again in the new folder.
    lockFile_ = kernel::FileDescriptor();
    written_.clear();
    generation_ = device::Generation();
    device::EnsureLayout();
    // O_CLOEXEC matters here: a program started from this process would otherwise inherit the
    // descriptor and keep the lock held after this process ended.
    kernel::FileDescriptor lock(::open(EntryPath(SelfPid(), ".lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600));
    // On failure lockFile_ stays invalid, so the next call tries again.
    if (!lock.Valid() || ::flock(lock.Get(), LOCK_EX | LOCK_NB) != 0)
        return;
    lockFile_ = std::move(lock);
}

void ProcessDirectory::Update(Lock& lock)
{
    (void)lock;
    auto& table = WindowTable::Get();
    // Compared before Register runs, because Register brings generation_ up to date.
    const bool sameDevice = generation_ == device::Generation();
    // A process that never had a window leaves no list. Once one was written on this device, an
    // empty list is still published, so that the closed windows disappear from it.
    if (table.TopLevel().empty() && (written_.empty() || !sameDevice))
        return;
    try {
        Register();
        if (!lockFile_.Valid())
            return;
        ProcessServer::Get().EnsureRunning();
        // The time moves only when the foreground window changes, not with each update.
        if (table.foreground != foreground_) {
            foreground_ = table.foreground;
            activatedAt_ = device::HostNowMicros();
        }
        const std::string description = Describe(table, foreground_, activatedAt_);
        if (description == written_)
            return;
        // Written aside and renamed, so a reader never sees half a list.
        const auto path = EntryPath(SelfPid(), ".windows");
        const auto temporary = EntryPath(SelfPid(), ".windows.new");
        {
            std::ofstream out(temporary, std::ios::trunc);
            out << description;
            if (!out)
                return;
        }
        std::filesystem::rename(temporary, path);
        // Set only after the rename, so a write that failed is tried again at the next update.
        written_ = description;
    } catch (const std::exception&) {
        // The device's run/ folder is unusable: other processes do not see
        // this one's windows, and this process works on.
    }
}

bool ProcessDirectory::IsAlive(DWORD pid)
{
    // Opened without O_CREAT, so asking about an unknown pid leaves no file behind.
    kernel::FileDescriptor lock(::open(EntryPath(pid, ".lock").c_str(), O_RDWR | O_CLOEXEC));
    if (!lock.Valid())
        return false;
    // A shared lock conflicts with the owner's exclusive one but not with other probes, so two
    // processes asking at once do not take each other for the owner. Since flock belongs to the
    // open file and not to the process, this also works for our own pid.
    if (::flock(lock.Get(), LOCK_SH | LOCK_NB) == 0)
        return false;  // nobody holds it: the process ended
    return errno == EWOULDBLOCK;
}

std::vector<DeviceProcess> DeviceProcesses(bool includeSelf)
{
    std::vector<DeviceProcess> processes;
    std::error_code error;
    // With the error code, a missing folder gives an empty loop instead of an exception.
    for (const auto& entry : std::filesystem::directory_iterator(device::RunDirectory(), error)) {
        const std::string name = entry.path().filename().string();
        if (name.rfind("user-", 0) != 0 || entry.path().extension() != ".windows")
            continue;
        // Cuts off the 5 characters of "user-" and the 8 of ".windows": user-1234.windows has 17,
        // which leaves the 4 digits 1234. The check below refuses names with anything but a number
        // in between.
        const std::string digits = name.substr(5, name.size() - 5 - 8);
        DWORD pid = 0;
        const auto parsed = std::from_chars(digits.data(), digits.data() + digits.size(), pid);
        if (digits.empty() || parsed.ec != std::errc() || parsed.ptr != digits.data() + digits.size())
            continue;
        if (pid == SelfPid() && !includeSelf)
            continue;
        if (!ProcessDirectory::IsAlive(pid))
            continue;
        // The pid inside the file must match the one in its name, or the entry is left out.
        if (auto process = ReadEntry(entry.path()); process && process->pid == pid)
            processes.push_back(std::move(*process));
    }
    return processes;
}

void ServeProcessRequests()
{
    Lock lock(UserMutex());
    ProcessDirectory::Get().Register();
    ProcessServer::Get().EnsureRunning();
}

}  // namespace nimbrel::user
