/*
 * Gives each test a throwaway device directory and runs the built programs against it as child
 * processes. Constructing a TempDevice makes its new directory the current device, so it must
 * exist before a test starts a program. RunProgram blocks until its child ends.
 */
#include "support/TempDevice.h"

#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <vector>

#include "device/Database.h"
#include "device/DeviceDirectory.h"

namespace nimbrel::test {

TempDevice::TempDevice()
{
    std::string pattern = (std::filesystem::temp_directory_path() / "nimbrel-test-XXXXXX").string();
    // mkdtemp overwrites the six X's in place, so pattern then holds the real name.
    if (!mkdtemp(pattern.data()))
        throw std::runtime_error("cannot create a temporary device directory");
    path_ = pattern;
    device::SetDirectory(path_);
}

TempDevice::~TempDevice()
{
    // Comes before the removal so the connection isn't left open on deleted files.
    device::CloseConnection();
    std::error_code error;
    std::filesystem::remove_all(path_, error);
}

std::filesystem::path BinDirectory()
{
    if (const char* dir = std::getenv("NIMBREL_BIN_DIR"); dir && *dir)
        return dir;
    return std::filesystem::current_path();
}

int RunProgram(const std::string& program, const std::vector<std::string>& arguments, std::string* output)
{
    int pipeFds[2] = {-1, -1};
    if (output && pipe(pipeFds) != 0)
        throw std::runtime_error("pipe failed");
    const std::string path = (BinDirectory() / program).string();
    const pid_t child = fork();
    if (child < 0)
        throw std::runtime_error("fork failed");
    if (child == 0) {
        if (output) {
            dup2(pipeFds[1], STDOUT_FILENO);
            close(pipeFds[0]);
            close(pipeFds[1]);
        }
        std::vector<char*> argv;
        argv.push_back(const_cast<char*>(path.c_str()));
        for (const auto& argument : arguments)
            argv.push_back(const_cast<char*>(argument.c_str()));
        argv.push_back(nullptr);
        execv(path.c_str(), argv.data());
        // Reached only when execv fails; _exit skips the parent's exit handlers and static
        // destructors copied by fork.
        _exit(127);
    }
    if (output) {
        // While this end stays open, read never reports end of file and the loop hangs.
        close(pipeFds[1]);
        std::array<char, 4096> buffer{};
        ssize_t count;
        while ((count = read(pipeFds[0], buffer.data(), buffer.size())) > 0)
            output->append(buffer.data(), static_cast<std::size_t>(count));
        close(pipeFds[0]);
    }
    int status = 0;
    waitpid(child, &status, 0);
    // Exit code 3 gives 3; death by signal 9 gives 137.
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

}  // namespace nimbrel::test
