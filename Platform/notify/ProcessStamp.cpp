#include "notify/ProcessStamp.h"

#include <unistd.h>

#include <fstream>
#include <optional>
#include <sstream>
#include <string>

namespace nimbrel::notify {
namespace {

struct ProcessStatus {
    char state = '?';
    std::int64_t start = 0;
};

// The state and start time from /proc/PID/stat. The command name in
// parentheses may hold blanks and parentheses itself, so the fields are
// counted from the last closing parenthesis: the state is field 3, the start
// time field 22.
std::optional<ProcessStatus> ReadStatus(std::int64_t pid)
{
    std::ifstream file("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    if (!std::getline(file, line))
        return std::nullopt;
    const auto close = line.rfind(')');
    if (close == std::string::npos)
        return std::nullopt;
    std::istringstream fields(line.substr(close + 1));
    ProcessStatus status;
    fields >> status.state;
    std::string skipped;
    for (int field = 4; field < 22 && fields; ++field)
        fields >> skipped;
    if (!(fields >> status.start))
        return std::nullopt;
    return status;
}

}  // namespace

ProcessStamp CurrentProcessStamp()
{
    static const ProcessStamp stamp = [] {
        ProcessStamp own;
        own.pid = ::getpid();
        if (const auto status = ReadStatus(own.pid))
            own.start = status->start;
        return own;
    }();
    return stamp;
}

bool IsRunning(const ProcessStamp& stamp)
{
    if (stamp.pid <= 0)
        return false;
    const auto status = ReadStatus(stamp.pid);
    return status && status->state != 'Z' && status->state != 'X' && status->start == stamp.start;
}

}  // namespace nimbrel::notify
