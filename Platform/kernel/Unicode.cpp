/*
 * Converts between UTF-16 and UTF-8 one code point at a time, and folds case one 16-bit unit at a
 * time. Each converter decodes a code point, puts U+FFFD in place of what is malformed, and hands
 * the result to an Append helper. The helpers do no checking of their own, so surrogates and
 * values above U+10FFFF must be replaced before they are called.
 */
#include "kernel/Unicode.h"

#include <unicode/uchar.h>

namespace nimbrel::kernel {
namespace {

constexpr char32_t Replacement = 0xFFFD;

void AppendUtf8(std::string& out, char32_t code)
{
    if (code < 0x80) {
        out.push_back(static_cast<char>(code));
    } else if (code < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (code >> 6)));
        out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
    } else if (code < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (code >> 12)));
        out.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (code >> 18)));
        out.push_back(static_cast<char>(0x80 | ((code >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
    }
}

void AppendUtf16(std::u16string& out, char32_t code)
{
    if (code < 0x10000) {
        out.push_back(static_cast<char16_t>(code));
        return;
    }
    // U+1F600 leaves 0xF600 here; its upper bits 0x3D give 0xD83D and its lower ten bits 0x200
    // give 0xDE00.
    code -= 0x10000;
    out.push_back(static_cast<char16_t>(0xD800 + (code >> 10)));
    out.push_back(static_cast<char16_t>(0xDC00 + (code & 0x3FF)));
}

}  // namespace

std::string ToUtf8(std::u16string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        char32_t c = text[i];
        // A high surrogate is joined only with a low one directly after it, and the extra step
        // skips that second unit. A surrogate without its partner falls to the next branch and is
        // replaced.
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
            c = 0x10000 + ((c - 0xD800) << 10) + (text[i + 1] - 0xDC00);
            ++i;
        } else if (c >= 0xD800 && c <= 0xDFFF) {
            c = Replacement;
        }
        AppendUtf8(out, c);
    }
    return out;
}

std::string ToUtf8(const char16_t* text)
{
    return text ? ToUtf8(std::u16string_view(text)) : std::string();
}

std::u16string FromUtf8(std::string_view text)
{
    // The smallest code that needs each sequence length, indexed by the number of continuation
    // bytes; it exposes overlong forms.
    static constexpr char32_t minimum[] = {0, 0x80, 0x800, 0x10000};
    std::u16string out;
    out.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<unsigned char>(text[i]);
        const int extra = lead < 0x80 ? 0 : (lead & 0xE0) == 0xC0 ? 1 : (lead & 0xF0) == 0xE0 ? 2 : (lead & 0xF8) == 0xF0 ? 3 : -1;
        // Refuses bytes that cannot start a sequence and sequences cut off by the end of the text.
        // The added 1 lets a single-byte character through in the last position.
        if (extra < 0 || i + static_cast<std::size_t>(extra) >= text.size() + (extra == 0 ? 1 : 0)) {
            AppendUtf16(out, Replacement);
            ++i;
            continue;
        }
        // The shifted mask keeps the payload of the lead byte: 0x1F, 0x0F or 0x07 for one, two or
        // three continuation bytes.
        char32_t code = extra == 0 ? lead : lead & (0x3F >> extra);
        bool valid = true;
        for (int k = 1; k <= extra && valid; ++k) {
            const auto next = static_cast<unsigned char>(text[i + static_cast<std::size_t>(k)]);
            valid = (next & 0xC0) == 0x80;
            code = (code << 6) | (next & 0x3F);
        }
        // C0 80 decodes to 0, below the minimum 0x80, and is refused. Only the lead byte is
        // skipped, so in E2 41 42 the letters A and B are kept after one U+FFFD.
        if (!valid || code < minimum[extra] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) {
            AppendUtf16(out, Replacement);
            ++i;
            continue;
        }
        AppendUtf16(out, code);
        i += static_cast<std::size_t>(extra) + 1;
    }
    return out;
}

std::size_t Length(const char16_t* text)
{
    if (!text)
        return 0;
    std::size_t length = 0;
    while (text[length])
        ++length;
    return length;
}

char16_t FoldCase(char16_t c)
{
    if (c < 0x80)
        return (c >= 'A' && c <= 'Z') ? static_cast<char16_t>(c + 32) : c;
    // Half of a pair cannot be folded alone, so characters beyond U+FFFF keep their case.
    if (c >= 0xD800 && c <= 0xDFFF)
        return c;
    const UChar32 folded = u_foldCase(c, U_FOLD_CASE_DEFAULT);
    // A result that does not fit in one unit is dropped in favour of the original, which keeps
    // folded texts the same length.
    return folded < 0x10000 ? static_cast<char16_t>(folded) : c;
}

std::u16string FoldCase(std::u16string_view text)
{
    std::u16string out(text);
    for (auto& c : out)
        c = FoldCase(c);
    return out;
}

}  // namespace nimbrel::kernel
