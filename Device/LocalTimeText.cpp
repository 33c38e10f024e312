/*
 * Converts between clock times and the fixed-width text that the commands print and accept.
 * Reading goes in two stages: the shape and digits are checked first, then the kernel conversion
 * decides whether the date exists and gives the UTC moment. Failures of either stage surface as a
 * CommandError that starts with the caller's command name.
 */
#include "LocalTimeText.h"

#include <charconv>
#include <cstdio>

#include "Commands.h"
#include "kernel/TimeZone.h"

namespace nimbrel::tool {
namespace {

// Succeeds only if all the digits asked for are there: from_chars stops at the first other
// character, so "1:" fails the end check, and an unsigned target takes no sign. The caller must
// ensure that pos + digits lies within the text. At most four digits are asked for, so the value
// fits a WORD.
bool ReadNumber(std::string_view text, std::size_t pos, std::size_t digits, WORD& value)
{
    unsigned number = 0;
    const char* first = text.data() + pos;
    const auto result = std::from_chars(first, first + digits, number);
    if (result.ec != std::errc() || result.ptr != first + digits)
        return false;
    value = static_cast<WORD>(number);
    return true;
}

}  // namespace

std::string FormatFields(const SYSTEMTIME& fields)
{
    char text[64];
    std::snprintf(text, sizeof text, "%04u-%02u-%02u %02u:%02u:%02u", fields.wYear, fields.wMonth, fields.wDay,
                  fields.wHour, fields.wMinute, fields.wSecond);
    return text;
}

std::string LocalTimeText(std::int64_t utcMicros)
{
    return FormatFields(kernel::UtcToLocalSystemTime(utcMicros));
}

SYSTEMTIME ParseTimeFields(const std::string& text, std::string_view command)
{
    const std::string form = "YYYY-MM-DD HH:MM:SS";
    SYSTEMTIME fields{};
    // The length is compared first, which keeps the fixed positions after it, and those read
    // below, inside the text.
    const bool shaped = text.size() == form.size() && text[4] == '-' && text[7] == '-' && text[10] == ' ' &&
                        text[13] == ':' && text[16] == ':';
    if (!shaped || !ReadNumber(text, 0, 4, fields.wYear) || !ReadNumber(text, 5, 2, fields.wMonth) ||
        !ReadNumber(text, 8, 2, fields.wDay) || !ReadNumber(text, 11, 2, fields.wHour) ||
        !ReadNumber(text, 14, 2, fields.wMinute) || !ReadNumber(text, 17, 2, fields.wSecond))
        throw CommandError(std::string(command) + ": \"" + text + "\" is not a time of the form " + form);
    return fields;
}

std::int64_t ParseLocalTime(const std::string& text, std::string_view command)
{
    // Only the form is checked here: "2023-02-31 10:00:00" passes and is left for the conversion
    // to refuse.
    const SYSTEMTIME fields = ParseTimeFields(text, command);
    std::int64_t utc = 0;
    if (!kernel::LocalSystemTimeToUtc(fields, utc))
        throw CommandError(std::string(command) + ": \"" + text + "\" is not a real date and time (years 1601-30827)");
    return utc;
}

}  // namespace nimbrel::tool
