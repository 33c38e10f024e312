// Measuring and drawing one line of text in a font. Tabs either advance to
// the next multiple of a tab width, counted from the start of the run, or
// (tab width 0) take the width of a space; other control characters take no
// room and draw nothing.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "windef.h"

namespace nimbrel::gdi {

class Font;
class Raster;

// Decodes the code point at `index` and moves `index` past it; a lone
// surrogate becomes U+FFFD.
char32_t NextCodePoint(std::u16string_view text, std::size_t& index);

struct RunStyle {
    int tabWidth = 0;
    const INT* advances = nullptr;              // per UTF-16 unit, as ExtTextOutW takes them
    const std::vector<std::size_t>* underlined = nullptr;  // indices of units with a mnemonic underline
};

// The width of a run in pixels.
long long MeasureRun(const Font& font, std::u16string_view text, const RunStyle& style = {});

// The pen position after each UTF-16 unit, as GetTextExtentExPointW reports it.
std::vector<long long> RunExtents(const Font& font, std::u16string_view text, const RunStyle& style = {});

// Draws a run with its cell's top-left corner at (x, y) in surface
// coordinates, in `pixel`; the font's underline and strike-out are drawn
// too. Returns the run's width.
long long DrawRun(Raster& raster, const Font& font, long long x, long long y, std::u16string_view text,
    std::uint32_t pixel, const RunStyle& style = {});

}  // namespace nimbrel::gdi
