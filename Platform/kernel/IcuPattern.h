// ICU's date and time patterns ("EEEE, MMMM d, y", "h:mm:ss a") in the
// platform's picture letters ("dddd, MMMM d, yyyy", "h:mm:ss tt").
#pragma once

#include <string>
#include <string_view>

namespace nimbrel::kernel {

// Years become four-digit years, weekday names ddd or dddd, day periods tt;
// fields the platform's pictures cannot show (zones, fractions of seconds,
// week numbers) are left out with the space before them. Non-breaking spaces
// become plain spaces.
std::u16string PictureFromIcuPattern(std::u16string_view pattern);

}  // namespace nimbrel::kernel
