/*
 * Converts between UTF-16 and the UTF-8 form kept in device.db. EncodeText joins surrogate pairs
 * into code points and writes one to four bytes for each; DecodeText reverses this and splits
 * large code points into pairs again. Surrogates that stand alone pass through both directions as
 * three-byte sequences, which strict UTF-8 would refuse.
 */
#include "mapi/StoredText.h"

namespace nimbrel::mapi {
namespace {

void AppendCodePoint(std::string& out, char32_t c)
{
    if (c < 0x80) {
        out.push_back(static_cast<char>(c));
        return;
    }
    if (c < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (c >> 6)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        return;
    }
    if (c < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (c >> 12)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        return;
    }
    out.push_back(static_cast<char>(0xF0 | (c >> 18)));
    out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
}

void AppendUnits(std::u16string& out, char32_t c)
{
    if (c < 0x10000) {
        out.push_back(static_cast<char16_t>(c));
        return;
    }
    // The 20 bits left after the subtraction are split in two halves: U+1F600 leaves 0xF600, which
    // gives 0xD83D and 0xDE00.
    c -= 0x10000;
    out.push_back(static_cast<char16_t>(0xD800 | (c >> 10)));
    out.push_back(static_cast<char16_t>(0xDC00 | (c & 0x3FF)));
}

bool IsHigh(char16_t c) { return c >= 0xD800 && c <= 0xDBFF; }
bool IsLow(char16_t c) { return c >= 0xDC00 && c <= 0xDFFF; }

}  // namespace

std::string EncodeText(std::u16string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char16_t c = text[i];
        if (IsHigh(c) && i + 1 < text.size() && IsLow(text[i + 1])) {
            AppendCodePoint(out, 0x10000 + ((static_cast<char32_t>(c) - 0xD800) << 10) + (text[i + 1] - 0xDC00));
            ++i;
            continue;
        }
        // A lone surrogate is written like any other unit of the basic plane.
        AppendCodePoint(out, c);
    }
    return out;
}

std::u16string DecodeText(std::string_view bytes)
{
    std::u16string out;
    // Enough for any input, as no sequence yields more units than it has bytes: four bytes give
    // two units.
    out.reserve(bytes.size());
    std::size_t i = 0;
    while (i < bytes.size()) {
        const auto lead = static_cast<unsigned char>(bytes[i]);
        // The lead byte's high bits give the length; 0 marks a continuation byte or a byte that
        // cannot lead.
        const int length = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : (lead >> 3) == 0x1E ? 4 : 0;
        if (length == 0 || i + length > bytes.size()) {
            out.push_back(u'\uFFFD');
            ++i;
            continue;
        }
        // Keeps the payload bits of the lead byte: for length 3 the mask is 0x0F, so E2 82 AC
        // starts with 2 and ends as 0x20AC.
        char32_t c = length == 1 ? lead : lead & (0xFF >> (length + 1));
        bool valid = true;
        for (int k = 1; k < length; ++k) {
            const auto next = static_cast<unsigned char>(bytes[i + k]);
            if ((next & 0xC0) != 0x80) {
                valid = false;
                break;
            }
            c = (c << 6) | (next & 0x3F);
        }
        // The least code point that needs each length, indexed by length. It refuses overlong
        // forms: C0 80 would decode to 0, below 0x80, and reads as two U+FFFD. Surrogate values
        // are let through, because EncodeText writes them.
        static constexpr char32_t Smallest[] = {0, 0, 0x80, 0x800, 0x10000};
        if (!valid || c < Smallest[length] || c > 0x10FFFF) {
            out.push_back(u'\uFFFD');
            // Only the lead byte is skipped, so a valid character right after a broken sequence is
            // still read.
            ++i;
            continue;
        }
        AppendUnits(out, c);
        i += length;
    }
    return out;
}

}  // namespace nimbrel::mapi
