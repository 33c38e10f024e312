// Telephone numbers compared as the phone compares a caller's number with
// the numbers of its contacts: only the digits count (blanks, dashes,
// brackets, dots, a leading + and any other mark are left out), and two
// numbers are the same when their significant trailing digits agree, so that
// "+1 (555) 010-0123", "555-010-0123" and "0015550100123" name one line.
#pragma once

#include <string>
#include <string_view>

namespace nimbrel::pim {

// The digits of a number, in order.
std::u16string NumberDigits(std::u16string_view number);

// The same line: the last min(10, digits of a, digits of b) digits agree and
// that is at least 7 digits; shorter numbers (service codes, extensions) must
// agree in all their digits. A number without digits matches nothing.
bool SameNumber(std::u16string_view a, std::u16string_view b);

}  // namespace nimbrel::pim
