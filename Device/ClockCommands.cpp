// clock show|set|advance|freeze|run: the device clock, read and set in the
// local time of the device's time zone.
#include <charconv>
#include <cstdio>
#include <iostream>

#include "Commands.h"
#include "LocalTimeText.h"
#include "device/Clock.h"
#include "device/Config.h"
#include "kernel/CivilTime.h"
#include "kernel/TimeZone.h"

namespace nimbrel::tool {
namespace {

// The sign is taken off first, because C++ division rounds toward zero and both parts would
// otherwise carry a minus. For -12600 the magnitude is 12600, so hours are 3, minutes are 210 % 60
// = 30 and the text is "-03:30". Seconds beyond a whole minute are dropped.
std::string FormatOffset(std::int32_t seconds)
{
    const char sign = seconds < 0 ? '-' : '+';
    const std::int32_t magnitude = seconds < 0 ? -seconds : seconds;
    char text[16];
    std::snprintf(text, sizeof text, "%c%02d:%02d", sign, magnitude / 3600, magnitude / 60 % 60);
    return text;
}

void ShowClock(bool json)
{
    // The clock is read once, so the local time, the UTC time and the offset all describe the same
    // moment even while the clock runs.
    const std::int64_t now = device::NowMicros();
    const auto zone = kernel::DeviceTimeZone();
    const kernel::ZoneOffset offset = zone->OffsetAt(kernel::FloorDiv(now, kernel::MicrosPerSecond));
    const std::string configured = device::GetConfig("timezone");
    // The configured name is tested separately from the zone in use above. An unknown name is
    // still printed as configured, next to the offset that applies.
    const bool known = kernel::MakeTimeZone(configured) != nullptr;
    const std::string local = FormatFields(kernel::UtcToLocalSystemTime(now));
    const std::string utc = FormatFields(kernel::MicrosToFields(now));
    const bool frozen = device::ClockFrozen();
    if (json) {
        PrintJson({{"time", local},
                   {"utc", utc},
                   {"timezone", configured},
                   {"timezoneKnown", known},
                   {"offset", FormatOffset(offset.seconds)},
                   {"offsetMinutes", offset.seconds / 60},
                   {"daylight", offset.daylight},
                   {"frozen", frozen}});
        return;
    }
    std::cout << local << ' ' << configured << " UTC" << FormatOffset(offset.seconds)
              << (offset.daylight ? " daylight" : "") << (frozen ? " frozen" : " running") << '\n';
    // The warning goes to standard error, which keeps standard output at one line; the JSON form
    // returned earlier and carries timezoneKnown instead.
    if (!known)
        std::cerr << "nimbrel-device: the time zone \"" << configured << "\" is unknown; the device runs on UTC\n";
}

}  // namespace

void AddClockCommands(CLI::App& app)
{
    auto* clock = app.add_subcommand("clock", "the device clock (local time of the device's time zone)");
    clock->require_subcommand(1);

    auto* show = clock->add_subcommand("show", "print the device's local time, its zone and whether it runs");
    // CLI11 writes the parsed value through this reference after the function has returned, so the
    // callback's copy of the shared pointer must keep the storage alive. The other options here
    // follow the same pattern.
    auto json = std::make_shared<bool>(false);
    show->add_flag("--json", *json, "print JSON");
    show->callback([json] { ShowClock(*json); });

    auto* set = clock->add_subcommand("set", "put the clock at a local time of the device's zone (a time skipped or "
                                             "repeated by a daylight saving change is read as standard time)");
    auto time = std::make_shared<std::string>();
    set->add_option("TIME", *time, "\"YYYY-MM-DD HH:MM:SS\"")->required();
    set->callback([time] {
        // A text that cannot be read throws before SetClock is reached, so the clock stays as it
        // was. ShowClock then reads the clock afresh and prints the result.
        device::SetClock(ParseLocalTime(*time, "clock set"));
        ShowClock(false);
    });

    auto* advance = clock->add_subcommand("advance", "move the clock by whole seconds (negative: back)");
    auto seconds = std::make_shared<std::string>();
    advance->add_option("SECONDS", *seconds, "whole seconds, may be negative")->required();
    advance->callback([seconds] {
        long long amount = 0;
        const char* end = seconds->data() + seconds->size();
        const auto result = std::from_chars(seconds->data(), end, amount);
        constexpr long long Limit = 1'000'000'000'000LL;  // far beyond any calendar the device has
        // The end pointer must be reached, so "90s" and "1.5" are refused rather than cut to 90
        // and 1. The limit also keeps the multiplication below in range: 10^12 seconds are 10^18
        // microseconds, under the 64-bit maximum of about 9.2 * 10^18.
        if (result.ec != std::errc() || result.ptr != end || amount > Limit || amount < -Limit)
            throw CommandError("clock advance: \"" + *seconds + "\" is not a whole number of seconds");
        device::AdvanceClock(amount * kernel::MicrosPerSecond);
        ShowClock(false);
    });

    clock->add_subcommand("freeze", "stop the clock at its current reading")->callback([] {
        device::FreezeClock();
        ShowClock(false);
    });
    clock->add_subcommand("run", "let the clock run on from its reading")->callback([] {
        device::RunClock();
        ShowClock(false);
    });
}

}  // namespace nimbrel::tool
