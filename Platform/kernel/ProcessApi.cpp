// CreateProcessW, GetExitCodeProcess and TerminateProcess. A program of the
// device is started with its command line as its one argument and with the
// device directory of this process, so it works on the same device.
#include "winbase.h"

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <system_error>
#include <vector>

#include "device/DeviceDirectory.h"
#include "kernel/KernelObject.h"
#include "kernel/ModulePath.h"
#include "kernel/ProcessObject.h"
#include "kernel/ThreadObject.h"
#include "kernel/Unicode.h"

extern char** environ;

using nimbrel::kernel::ProcessObject;
using nimbrel::kernel::ThreadObject;

namespace {

DWORD SpawnError(int error)
{
    switch (error) {
    case ENOENT:
    case ENOTDIR:
        return ERROR_FILE_NOT_FOUND;
    case EACCES:
    case EPERM:
        return ERROR_ACCESS_DENIED;
    case ENOEXEC:
        return ERROR_BAD_EXE_FORMAT;
    default:
        return ERROR_NOT_ENOUGH_MEMORY;
    }
}

// The program to start: a device program named by its host path or by its
// file name alone, possibly in quotes as wake-up registrations store it.
DWORD ResolveProgram(LPCWSTR applicationName, std::filesystem::path& program)
{
    std::string name = nimbrel::kernel::ToUtf8(applicationName);
    if (name.size() >= 2 && name.front() == '"' && name.back() == '"')
        name = name.substr(1, name.size() - 2);
    const auto found = nimbrel::kernel::FindModuleFile(name);
    if (!found)
        return ERROR_FILE_NOT_FOUND;
    // Only the device's own programs run on the device: a registration or a
    // command cannot start an arbitrary host program.
    if (!nimbrel::kernel::IsDeviceProgram(*found) || ::access(found->c_str(), X_OK) != 0)
        return ERROR_ACCESS_DENIED;
    program = *found;
    return ERROR_SUCCESS;
}

// This process's environment with the device directory it uses.
std::vector<std::string> ChildEnvironment()
{
    static const std::string deviceKey = "NIMBREL_DEVICE=";
    std::vector<std::string> variables;
    for (char** entry = environ; entry && *entry; ++entry) {
        if (std::strncmp(*entry, deviceKey.c_str(), deviceKey.size()) != 0)
            variables.emplace_back(*entry);
    }
    variables.push_back(deviceKey + nimbrel::device::Directory().string());
    return variables;
}

std::vector<char*> Pointers(std::vector<std::string>& texts)
{
    std::vector<char*> pointers;
    for (auto& text : texts)
        pointers.push_back(text.data());
    pointers.push_back(nullptr);
    return pointers;
}

BOOL Start(const std::filesystem::path& program, LPCWSTR commandLine, LPPROCESS_INFORMATION processInformation)
{
    std::vector<std::string> arguments{program.string()};
    if (commandLine && *commandLine)
        arguments.push_back(nimbrel::kernel::ToUtf8(commandLine));
    std::vector<std::string> environment = ChildEnvironment();
    auto argv = Pointers(arguments);
    auto envp = Pointers(environment);
    pid_t pid = 0;
    if (const int error = posix_spawn(&pid, program.c_str(), nullptr, nullptr, argv.data(), envp.data())) {
        SetLastError(SpawnError(error));
        return FALSE;
    }
    auto mainThread = std::make_shared<ThreadObject>(static_cast<DWORD>(pid));
    std::shared_ptr<ProcessObject> process;
    try {
        process = ProcessObject::Watch(pid, mainThread);
    } catch (const std::system_error&) {
        // Without a watcher nobody could reap it or report its end.
        ::kill(pid, SIGKILL);
        ::waitpid(pid, nullptr, 0);
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return FALSE;
    }
    if (processInformation) {
        processInformation->dwProcessId = process->Id();
        processInformation->dwThreadId = process->Id();
        processInformation->hProcess = nimbrel::kernel::InsertHandle(process);
        processInformation->hThread = nimbrel::kernel::InsertHandle(mainThread);
    }
    return TRUE;
}

}  // namespace

BOOL WINAPI CreateProcessW(LPCWSTR applicationName, LPWSTR commandLine, LPSECURITY_ATTRIBUTES,
    LPSECURITY_ATTRIBUTES, BOOL, DWORD creationFlags, LPVOID environment, LPCWSTR currentDirectory, LPSTARTUPINFOW,
    LPPROCESS_INFORMATION processInformation)
{
    // The device has no environment blocks or working folders, and a
    // suspended start is not offered.
    if (!applicationName || !*applicationName || environment || currentDirectory) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    if (creationFlags & CREATE_SUSPENDED) {
        SetLastError(ERROR_NOT_SUPPORTED);
        return FALSE;
    }
    try {
        std::filesystem::path program;
        if (const DWORD error = ResolveProgram(applicationName, program)) {
            SetLastError(error);
            return FALSE;
        }
        return Start(program, commandLine, processInformation);
    } catch (const std::exception&) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return FALSE;
    }
}

BOOL WINAPI GetExitCodeProcess(HANDLE handle, LPDWORD exitCode)
{
    const auto process = nimbrel::kernel::LookupHandleAs<ProcessObject>(handle);
    if (!process) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    if (!exitCode) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    *exitCode = process->ExitCode();
    return TRUE;
}

BOOL WINAPI TerminateProcess(HANDLE handle, UINT exitCode)
{
    const auto process = nimbrel::kernel::LookupHandleAs<ProcessObject>(handle);
    if (!process) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    if (!process->Terminate(exitCode)) {
        SetLastError(ERROR_ACCESS_DENIED);
        return FALSE;
    }
    return TRUE;
}
