// The time format of a picker that shows hours and minutes only.
#pragma once

#include <string>
#include <string_view>

// The locale's time format without its seconds: every "s" left out, and at
// the first one also the character just before it (the separator between
// minutes and seconds). "h:mm:ss tt" becomes "h:mm tt", "HH:mm:ss" becomes
// "HH:mm"; a format without seconds stays as it is.
std::u16string RemoveSeconds(std::u16string_view timeFormat);
