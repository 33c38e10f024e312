/*
 * Turns a text into measured lines that the caller places and paints; nothing is drawn here.
 * LayOutText strips the mnemonic prefixes from the whole text, cuts the result into paragraphs
 * and, for word breaking, into lines, then measures each line and shortens it if asked. Pieces and
 * underline marks are both positions in the one stripped string, so stripping has to come first;
 * MakeLine then makes the marks relative to their line. One RunStyle with the tab width goes
 * through every step, so that breaking, measuring and shortening agree on widths.
 */
#include "gdi/TextLayout.h"

#include <algorithm>

#include "gdi/TextRun.h"
#include "nimbrel/winuser_draw.h"

namespace nimbrel::gdi {
namespace {

// A text with the mnemonic prefixes taken out.
struct Visible {
    std::u16string text;
    // Positions in the stripped text, not in the source: "A&&B&C" becomes "A&BC" with position 3
    // marked.
    std::vector<std::size_t> underlined;
};

Visible StripPrefixes(std::u16string_view text, UINT format)
{
    Visible visible;
    visible.text.reserve(text.size());
    if (format & DT_NOPREFIX) {
        visible.text.assign(text);
        return visible;
    }
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != u'&') {
            visible.text.push_back(text[i]);
            continue;
        }
        // The pair has to be tested before the single '&', and its second half skipped, or that
        // half would mark the next character. "&&&F" gives "&F" with the F marked.
        if (i + 1 < text.size() && text[i + 1] == u'&') {
            visible.text.push_back(u'&');
            ++i;
            continue;
        }
        // A single '&' marks the next character; a trailing one shows nothing.
        if (i + 1 < text.size() && !(format & DT_HIDEPREFIX))
            visible.underlined.push_back(visible.text.size());
    }
    return visible;
}

// A piece of the visible text: [begin, end).
struct Piece {
    std::size_t begin;
    std::size_t end;
};

std::vector<Piece> Paragraphs(const std::u16string& text, UINT format)
{
    // Line breaks stay in the text here; as control characters they take no room when the line is
    // measured.
    if (format & DT_SINGLELINE)
        return {Piece{0, text.size()}};
    std::vector<Piece> paragraphs;
    std::size_t begin = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != u'\r' && text[i] != u'\n')
            continue;
        paragraphs.push_back(Piece{begin, i});
        // CR LF is one break, while a lone CR or LF also counts as one. "a\r\n\r\nb" gives three
        // paragraphs, the middle one empty, so that a blank line keeps its height.
        if (text[i] == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n')
            ++i;
        begin = i + 1;
    }
    // A break at the very end starts no further line.
    if (begin < text.size() || paragraphs.empty())
        paragraphs.push_back(Piece{begin, text.size()});
    return paragraphs;
}

bool IsBlank(char16_t c)
{
    return c == u' ' || c == u'\t';
}

// Greedy word breaking: a line takes words while they fit; the blanks where a
// line breaks are not drawn. A word wider than the line stands on its own.
std::vector<Piece> BreakWords(const Font& font, const std::u16string& text, Piece paragraph, long long width,
    const RunStyle& style)
{
    std::vector<Piece> lines;
    // The first line starts at the paragraph's begin, not at its first word, so leading blanks are
    // kept and count towards the width.
    std::size_t lineBegin = paragraph.begin;
    std::size_t lineEnd = paragraph.begin;  // end of the last word on the line
    bool lineHasWord = false;
    std::size_t i = paragraph.begin;
    while (i < paragraph.end) {
        std::size_t wordBegin = i;
        while (wordBegin < paragraph.end && IsBlank(text[wordBegin]))
            ++wordBegin;
        if (wordBegin == paragraph.end)
            break;
        std::size_t wordEnd = wordBegin;
        while (wordEnd < paragraph.end && !IsBlank(text[wordEnd]))
            ++wordEnd;
        // Measured again from the start of the line for each word, because a tab's width depends
        // on where in the line it stands.
        const long long candidate =
            MeasureRun(font, std::u16string_view(text).substr(lineBegin, wordEnd - lineBegin), style);
        // With 10 pixels a character and a width of 50, "ab cd ef" breaks after "ab cd", which is
        // exactly 50, and the next line starts at the "e". Without lineHasWord, a first word that
        // is too wide would put an empty line before itself.
        if (lineHasWord && candidate > width) {
            lines.push_back(Piece{lineBegin, lineEnd});
            lineBegin = wordBegin;
        }
        lineEnd = wordEnd;
        lineHasWord = true;
        i = wordEnd;
    }
    // An empty or all-blank paragraph is returned whole, so it still makes a line.
    if (!lineHasWord)
        return {paragraph};
    lines.push_back(Piece{lineBegin, lineEnd});
    return lines;
}

TextLine MakeLine(const Font& font, const Visible& visible, Piece piece, const RunStyle& style)
{
    TextLine line;
    line.text = visible.text.substr(piece.begin, piece.end - piece.begin);
    for (std::size_t unit : visible.underlined) {
        if (unit >= piece.begin && unit < piece.end)
            line.underlined.push_back(unit - piece.begin);
    }
    line.width = MeasureRun(font, line.text, style);
    return line;
}

// Shortens a line that is wider than `width` to the longest start that fits
// with "..." after it.
void EndEllipsis(const Font& font, TextLine& line, long long width, const RunStyle& style)
{
    if (line.width <= width)
        return;
    static const std::u16string dots = u"...";
    const long long dotsWidth = MeasureRun(font, dots, style);
    const std::vector<long long> extents = RunExtents(font, line.text, style);
    std::size_t keep = 0;
    std::size_t index = 0;
    // Steps by code point, so a surrogate pair is not cut in half. With 10 pixels a character,
    // dots of 15 and a width of 50, three characters stay (45). If none fits, the dots stand
    // alone, even when they are wider than the line.
    while (index < line.text.size()) {
        std::size_t next = index;
        NextCodePoint(line.text, next);
        if (extents[next - 1] + dotsWidth > width)
            break;
        keep = next;
        index = next;
    }
    line.text = line.text.substr(0, keep) + dots;
    // Marks of removed characters must go too, or their underline would fall under the dots.
    line.underlined.erase(std::remove_if(line.underlined.begin(), line.underlined.end(),
                              [&](std::size_t unit) { return unit >= keep; }),
        line.underlined.end());
    line.width = MeasureRun(font, line.text, style);
}

}  // namespace

TextLayout LayOutText(const Font& font, std::u16string_view text, UINT format, long long width, int tabWidth)
{
    TextLayout layout;
    // An empty text has no lines, but a text that strips to nothing, such as "&", gets one empty
    // line.
    if (text.empty())
        return layout;
    const Visible visible = StripPrefixes(text, format);
    RunStyle style;
    style.tabWidth = tabWidth;
    const bool wordBreak = (format & DT_WORDBREAK) && !(format & DT_SINGLELINE);
    bool firstParagraph = true;
    for (const Piece& paragraph : Paragraphs(visible.text, format)) {
        if (!firstParagraph)
            layout.drawnText.push_back(u'\n');
        firstParagraph = false;
        const std::vector<Piece> pieces =
            wordBreak ? BreakWords(font, visible.text, paragraph, width, style) : std::vector<Piece>{paragraph};
        bool firstLine = true;
        for (const Piece& piece : pieces) {
            TextLine line = MakeLine(font, visible, piece, style);
            if (format & DT_END_ELLIPSIS)
                EndEllipsis(font, line, width, style);
            if (!firstLine)
                layout.drawnText.push_back(u' ');
            firstLine = false;
            // The text must be appended before the line is moved into the layout.
            layout.drawnText += line.text;
            layout.lines.push_back(std::move(line));
        }
    }
    return layout;
}

}  // namespace nimbrel::gdi
