/*
 * Turns the phone settings into the list of lines, splitting the comma-separated one by hand and
 * asking for the configuration anew on each call.
 */
#include "tapi/LineDevice.h"

#include <string_view>

#include "device/Config.h"
#include "kernel/Unicode.h"

namespace nimbrel::tapi {
namespace {

std::string_view Trimmed(std::string_view text)
{
    constexpr std::string_view Blanks = " \t";
    const auto first = text.find_first_not_of(Blanks);
    if (first == std::string_view::npos)
        return {};
    const auto last = text.find_last_not_of(Blanks);
    return text.substr(first, last - first + 1);
}

}  // namespace

std::vector<LineDevice> ConfiguredLines()
{
    std::vector<LineDevice> lines;
    const std::string others = device::GetConfig("phone.otherlines");
    // A view into `others`, which therefore has to stay alive and unchanged throughout the loop.
    std::string_view rest = others;
    // For "Data, ,Serial" the rounds yield "Data", a blank and "Serial", and two lines are added.
    // Without a comma, substr runs to the end and the loop stops.
    while (!rest.empty()) {
        const auto comma = rest.find(',');
        const std::string_view name = Trimmed(rest.substr(0, comma));
        if (!name.empty())
            lines.push_back(LineDevice{kernel::FromUtf8(name), {}, false});
        if (comma == std::string_view::npos)
            break;
        rest.remove_prefix(comma + 1);
    }
    const std::string cellular = device::GetConfig("phone.line");
    if (const std::string_view name = Trimmed(cellular); !name.empty()) {
        const std::string number = device::GetConfig("phone.number");
        lines.push_back(LineDevice{kernel::FromUtf8(name), kernel::FromUtf8(Trimmed(number)), true});
    }
    return lines;
}

}  // namespace nimbrel::tapi
