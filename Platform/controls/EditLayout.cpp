/*
 * Splits a text into lines that fit a width and converts between text positions and x offsets.
 * Build() must run first, and again when text, width or font changes, because the lookups measure
 * the copy it stored. Line breaks and the blank at a wrap lie between lines; LineOf() and XOf()
 * count them to the line before.
 */
#include "controls/EditLayout.h"

#include <algorithm>
#include <cstdlib>

namespace nimbrel::controls {
namespace {

// How many units of `text` from `start` (up to `end`) fit in `width`.
std::size_t FittingUnits(HDC dc, const std::u16string& text, std::size_t start, std::size_t end, int width)
{
    if (start >= end)
        return 0;
    int fit = 0;
    SIZE size{};
    if (!GetTextExtentExPointW(dc, text.data() + start, static_cast<int>(end - start), std::max(width, 0), &fit,
            nullptr, &size))
        return end - start;
    return static_cast<std::size_t>(std::max(fit, 0));
}

}  // namespace

int TextWidth(HDC dc, const char16_t* text, std::size_t count)
{
    if (count == 0)
        return 0;
    SIZE size{};
    if (!GetTextExtentPoint32W(dc, text, static_cast<int>(count), &size))
        return 0;
    return size.cx;
}

void EditLayout::Build(HDC dc, const std::u16string& text, int width, bool multiLine)
{
    text_ = text;
    lines_.clear();
    if (!multiLine) {
        lines_.push_back(EditLine{0, text.size()});
        return;
    }
    std::size_t paragraph = 0;
    while (true) {
        std::size_t paragraphEnd = text.find_first_of(u"\r\n", paragraph);
        if (paragraphEnd == std::u16string::npos)
            paragraphEnd = text.size();
        // Wrap the paragraph at blanks; a word wider than the field is cut.
        std::size_t start = paragraph;
        // Runs at least once, so that an empty paragraph still gets its line.
        do {
            std::size_t fit = FittingUnits(dc, text, start, paragraphEnd, width);
            std::size_t end = start + fit;
            std::size_t next = end;
            if (end < paragraphEnd) {
                // The search includes the first unit that did not fit: in "ab cd" with room for 2,
                // the blank at 2 ends the line and the next starts at 3. Without a blank after the
                // line's start, the word is cut where it stops fitting.
                const std::size_t blank = text.find_last_of(u' ', end);
                if (blank != std::u16string::npos && blank > start) {
                    end = blank;
                    next = blank + 1;
                } else if (fit == 0) {
                    // Not even one unit fits; taking one anyway keeps the loop moving.
                    end = next = start + 1;
                }
            }
            lines_.push_back(EditLine{start, end});
            start = next;
        } while (start < paragraphEnd);
        if (paragraphEnd >= text.size())
            break;
        // "\r\n" and a lone "\r" or "\n" each end a paragraph.
        paragraph = paragraphEnd + 1;
        if (text[paragraphEnd] == u'\r' && paragraph < text.size() && text[paragraph] == u'\n')
            ++paragraph;
        // A text that ends in a break gets an empty last line for the caret: "a\r\n" gives 0 to 1
        // and 3 to 3.
        if (paragraph >= text.size()) {
            lines_.push_back(EditLine{text.size(), text.size()});
            break;
        }
    }
    if (lines_.empty())
        lines_.push_back(EditLine{0, 0});
}

std::size_t EditLayout::LineOf(std::size_t position) const
{
    for (std::size_t i = lines_.size(); i-- > 0;) {
        if (position >= lines_[i].start)
            return i;
    }
    return 0;
}

int EditLayout::XOf(HDC dc, std::size_t position) const
{
    if (lines_.empty())
        return 0;
    const EditLine& line = lines_[LineOf(position)];
    const std::size_t end = std::min(position, line.end);
    return TextWidth(dc, text_.data() + line.start, end - line.start);
}

// Measures each prefix of the line and keeps the nearest. On a tie the earlier position stays; an
// index past the last line gives 0.
std::size_t EditLayout::PositionAt(HDC dc, std::size_t lineIndex, int x) const
{
    if (lineIndex >= lines_.size())
        return 0;
    const EditLine& line = lines_[lineIndex];
    std::size_t best = line.start;
    int bestDistance = std::abs(x);
    for (std::size_t p = line.start + 1; p <= line.end; ++p) {
        const int distance = std::abs(TextWidth(dc, text_.data() + line.start, p - line.start) - x);
        if (distance < bestDistance) {
            best = p;
            bestDistance = distance;
        }
    }
    return best;
}

}  // namespace nimbrel::controls
