// How DrawTextW turns a text into lines: mnemonic prefixes ("&File" draws
// "File" with the F underlined, "&&" draws one "&"), line breaks, word
// breaking at blanks within the width, and the end ellipsis of lines too wide
// for it.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "windef.h"

namespace nimbrel::gdi {

class Font;

struct TextLine {
    std::u16string text;
    std::vector<std::size_t> underlined;  // units of `text` with a mnemonic underline
    long long width = 0;
};

struct TextLayout {
    std::vector<TextLine> lines;
    // What was drawn, for the text recorder: the lines, with a blank where a
    // line was broken between words and a line feed between paragraphs.
    std::u16string drawnText;
};

// `format` is a DrawTextW format; `width` the rectangle's width; `tabWidth`
// the tab stop distance in pixels, 0 when tabs are not expanded.
TextLayout LayOutText(const Font& font, std::u16string_view text, UINT format, long long width, int tabWidth);

}  // namespace nimbrel::gdi
