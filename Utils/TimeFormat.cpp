/*
 * Copies a time format character by character, leaving out its seconds.
 */
#include "TimeFormat.h"

std::u16string RemoveSeconds(std::u16string_view timeFormat)
{
    std::u16string shortened;
    shortened.reserve(timeFormat.size());
    bool seenSeconds = false;
    for (const char16_t c : timeFormat) {
        if (c != u's') {
            shortened.push_back(c);
            continue;
        }
        // With "s" first there is no character before it to remove.
        if (!seenSeconds && !shortened.empty())
            shortened.pop_back();
        seenSeconds = true;
    }
    return shortened;
}
