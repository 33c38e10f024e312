/*
 * Stores one timed start per program and launches those that are due. Setting a start again
 * overwrites its row, and the quotes around a path are left out of the key but kept in the stored
 * path. Firing first deletes the due rows and then starts the programs one by one, so a failed
 * start is reported in its result and not tried again.
 */
#include "notify/WakeUps.h"

#include "winbase.h"

#include "device/Database.h"
#include "kernel/Unicode.h"
#include "notify/NotifySchema.h"

namespace nimbrel::notify {
namespace {

using device::Statement;

std::u16string_view Unquoted(std::u16string_view path)
{
    // The size test keeps a lone quote, which is both first and last character, from being
    // stripped.
    if (path.size() >= 2 && path.front() == u'"' && path.back() == u'"')
        return path.substr(1, path.size() - 2);
    return path;
}

std::string ProgramKey(std::u16string_view path)
{
    // Case is not folded, so spellings that differ in case are separate programs.
    return kernel::ToUtf8(Unquoted(path));
}

// Takes the due registrations out of device.db in one statement, so that two
// processes firing at once never both take one.
std::vector<WakeUp> TakeDue(std::int64_t nowUtcMicros)
{
    EnsureNotifySchema();
    Statement take("DELETE FROM notify_wakeups WHERE utc_us <= ?1 RETURNING path, utc_us");
    take.Bind(1, nowUtcMicros);
    std::vector<WakeUp> due;
    while (take.Step())
        due.push_back({kernel::FromUtf8(take.Text(0)), take.Int(1)});
    return due;
}

StartedWakeUp Start(WakeUp wakeUp)
{
    StartedWakeUp started{std::move(wakeUp)};
    const std::u16string program(Unquoted(started.wakeUp.path));
    // CreateProcessW takes a writable command line, hence a copy of the constant.
    std::u16string commandLine = WakeUpCommandLine;
    PROCESS_INFORMATION process{};
    if (!CreateProcessW(program.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, nullptr,
            &process)) {
        // Read at once, before another call can replace it.
        started.error = GetLastError();
        return started;
    }
    started.processId = process.dwProcessId;
    // Closing the handles does not end the process; only its id is kept.
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return started;
}

}  // namespace

void SetWakeUp(std::u16string_view path, std::int64_t utcMicros)
{
    EnsureNotifySchema();
    Statement write("INSERT INTO notify_wakeups (program, path, utc_us) VALUES (?1, ?2, ?3) "
                    "ON CONFLICT(program) DO UPDATE SET path = excluded.path, utc_us = excluded.utc_us");
    write.Bind(1, ProgramKey(path)).Bind(2, kernel::ToUtf8(path)).Bind(3, utcMicros).Run();
}

bool RemoveWakeUp(std::u16string_view path)
{
    EnsureNotifySchema();
    Statement erase("DELETE FROM notify_wakeups WHERE program = ?1");
    erase.Bind(1, ProgramKey(path)).Run();
    return device::Changes() > 0;
}

std::vector<WakeUp> ListWakeUps()
{
    EnsureNotifySchema();
    Statement read("SELECT path, utc_us FROM notify_wakeups ORDER BY utc_us, program");
    std::vector<WakeUp> wakeUps;
    while (read.Step())
        wakeUps.push_back({kernel::FromUtf8(read.Text(0)), read.Int(1)});
    return wakeUps;
}

std::optional<std::int64_t> NextWakeUp()
{
    EnsureNotifySchema();
    Statement read("SELECT MIN(utc_us) FROM notify_wakeups");
    // MIN over an empty table still yields one row, holding NULL.
    if (!read.Step() || read.IsNull(0))
        return std::nullopt;
    return read.Int(0);
}

std::vector<StartedWakeUp> StartDueWakeUps(std::int64_t nowUtcMicros)
{
    std::vector<StartedWakeUp> started;
    for (auto& wakeUp : TakeDue(nowUtcMicros))
        started.push_back(Start(std::move(wakeUp)));
    return started;
}

}  // namespace nimbrel::notify
