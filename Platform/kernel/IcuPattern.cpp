/*
 * Rewrites an ICU date or time pattern as a picture in the platform's letters. The pattern is
 * split into fields and literal text, each field is mapped on its own, and fields without a
 * counterpart are marked and then removed together. Blank literals left at the ends are trimmed
 * before the picture is written.
 */
#include "kernel/IcuPattern.h"

#include "kernel/Picture.h"

namespace nimbrel::kernel {
namespace {

constexpr std::u16string_view IcuLetters = u"abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ";

// The picture field for an ICU field; letter 0 when the platform has none.
PictureToken MapField(const PictureToken& icu)
{
    const int n = icu.count;
    const auto field = [](char16_t letter, int count) {
        PictureToken token;
        token.letter = letter;
        token.count = count;
        return token;
    };
    switch (icu.letter) {
    case u'G':
        return field(u'g', 2);
    case u'y':
    case u'u':
    case u'Y':
    case u'U':
        // The count is not kept: y and yy also become yyyy.
        return field(u'y', 4);
    case u'M':
    case u'L':
        // Five letters ask ICU for a narrow month name; the short name stands in, so MMMMM becomes
        // MMM, while one to four letters keep their count.
        return field(u'M', n >= 5 ? 3 : n);
    case u'd':
        return field(u'd', n >= 2 ? 2 : 1);
    case u'E':
        // The weekday shares the letter d with the day of the month and is told apart by length: E
        // becomes ddd and EEEE becomes dddd.
        return field(u'd', n == 4 ? 4 : 3);
    case u'c':
    case u'e':
        // One or two letters mean a weekday number in ICU, which has no field here and is dropped.
        return n >= 3 ? field(u'd', n == 4 ? 4 : 3) : PictureToken{};
    case u'h':
    case u'K':
        return field(u'h', n >= 2 ? 2 : 1);
    case u'H':
    case u'k':
        return field(u'H', n >= 2 ? 2 : 1);
    case u'm':
        return field(u'm', n >= 2 ? 2 : 1);
    case u's':
        return field(u's', n >= 2 ? 2 : 1);
    case u'a':
    case u'b':
    case u'B':
        return field(u't', 2);
    default:
        return {};
    }
}

bool IsBlank(char16_t c)
{
    // ICU patterns may hold no-break, narrow no-break or thin spaces. They are made plain spaces,
    // the only kind the trimming below looks for.
    return c == u' ' || c == u'\u00A0' || c == u'\u202F' || c == u'\u2009';
}

}  // namespace

std::u16string PictureFromIcuPattern(std::u16string_view pattern)
{
    std::vector<PictureToken> tokens = ParsePicture(pattern, IcuLetters);
    for (auto& token : tokens) {
        if (!token.IsField()) {
            for (auto& c : token.text)
                c = IsBlank(c) ? u' ' : c;
            continue;
        }
        const PictureToken mapped = MapField(token);
        // Fields without a platform letter are marked for removal with '\1'.
        if (!mapped.IsField()) {
            // This value is not among IcuLetters, so it cannot be confused with a field of the
            // pattern.
            token.letter = u'\1';
            continue;
        }
        token = mapped;
    }
    RemoveFields(tokens, [](char16_t letter) { return letter == u'\1'; });
    // The literals left at either end are only spacing (or nothing at all).
    while (!tokens.empty() && !tokens.back().IsField() &&
           tokens.back().text.find_first_not_of(u' ') == std::u16string::npos)
        tokens.pop_back();
    while (!tokens.empty() && !tokens.front().IsField() &&
           tokens.front().text.find_first_not_of(u' ') == std::u16string::npos)
        tokens.erase(tokens.begin());
    return WritePicture(tokens);
}

}  // namespace nimbrel::kernel
