/*
 * Remembers the last key, its time and the index reached, so that a quick repeat moves one
 * character on: '2' gives a, b, c, 2, then a again.
 */
#include "controls/MultiTap.h"

namespace nimbrel::controls {

std::u16string_view MultiTap::Letters(UINT virtualKey)
{
    switch (virtualKey) {
    case '0': return u" 0";
    case '1': return u".,?!'-@1";
    case '2': return u"abc2";
    case '3': return u"def3";
    case '4': return u"ghi4";
    case '5': return u"jkl5";
    case '6': return u"mno6";
    case '7': return u"pqrs7";
    case '8': return u"tuv8";
    case '9': return u"wxyz9";
    default: return {};
    }
}

std::optional<MultiTap::Tap> MultiTap::Press(UINT virtualKey, DWORD time)
{
    const std::u16string_view letters = Letters(virtualKey);
    if (letters.empty())
        return std::nullopt;
    // Unsigned subtraction keeps the interval right when the millisecond counter wraps to zero.
    const bool again = key_ == virtualKey && time - time_ < kCycleMs;
    index_ = again ? (index_ + 1) % letters.size() : 0;
    key_ = virtualKey;
    time_ = time;
    return Tap{letters[index_], again};
}

}  // namespace nimbrel::controls
