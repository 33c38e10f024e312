// Texts of the store as device.db keeps them: UTF-8, extended so that a
// UTF-16 text comes back unit for unit, a lone surrogate included (a text cut
// between the two halves of a pair must not change when it is stored).
#pragma once

#include <string>
#include <string_view>

namespace nimbrel::mapi {

std::string EncodeText(std::u16string_view text);
// Bytes that are no such encoding read as U+FFFD.
std::u16string DecodeText(std::string_view bytes);

}  // namespace nimbrel::mapi
