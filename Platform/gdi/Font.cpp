/*
 * Turns a LOGFONTW request into pixel metrics and a face to draw with. Font::Create picks one of
 * four font files by pitch and weight, reads its design metrics from FontLibrary, scales them to
 * the requested height and width, and then asks the library for a face at the resulting em. The
 * metrics are fixed at that point; GetTextMetrics reports the stored values.
 */
#include "gdi/Font.h"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "gdi/FontFace.h"
#include "gdi/FontLibrary.h"

namespace nimbrel::gdi {
namespace {

// The largest character or cell height a font can have; larger requests are
// drawn at this size so that one glyph cannot take unbounded memory.
constexpr int maxPixelHeight = 1024;

// Rounds to the nearest integer, halves away from zero. The divisor must not be 0: ReadDesign
// ensures a positive em and cell height, and Create checks the average width itself.
int RoundScaled(long long designUnits, long long pixels, long long unitsPerEm)
{
    return int(std::llround(double(designUnits) * double(pixels) / double(unitsPerEm)));
}

// The search for the terminator stops at LF_FACESIZE, so a name that fills the whole array is
// still read within bounds. The match is case-sensitive.
bool ContainsFaceWord(const WCHAR* name, std::u16string_view word)
{
    std::u16string_view text(name, std::find(name, name + LF_FACESIZE, u'\0') - name);
    return text.find(word) != std::u16string_view::npos;
}

bool WantsFixedPitch(const LOGFONTW& logFont)
{
    // The low two bits hold the pitch and the high four the family; either one, or the face name,
    // is enough to choose the mono file.
    if ((logFont.lfPitchAndFamily & 0x03) == FIXED_PITCH)
        return true;
    if ((logFont.lfPitchAndFamily & 0xF0) == FF_MODERN)
        return true;
    return ContainsFaceWord(logFont.lfFaceName, u"Mono") || ContainsFaceWord(logFont.lfFaceName, u"Courier");
}

}  // namespace

Font::Font(const LOGFONTW& logFont, const FontMetrics& metrics, std::shared_ptr<FontFace> face, bool fixedPitch)
    : logFont_(logFont), metrics_(metrics), face_(std::move(face)), fixedPitch_(fixedPitch)
{
}

std::shared_ptr<Font> Font::Create(const LOGFONTW& logFont, int defaultHeight)
{
    const bool fixedPitch = WantsFixedPitch(logFont);
    const bool bold = (logFont.lfWeight > 0 ? logFont.lfWeight : FW_NORMAL) >= FW_SEMIBOLD;
    const FontFile file = fixedPitch ? (bold ? FontFile::MonoBold : FontFile::Mono)
                                     : (bold ? FontFile::SansBold : FontFile::Sans);
    auto& library = FontLibrary::Instance();
    const FaceDesign* design = library.Design(file);
    if (!design)
        return nullptr;

    const long long upem = design->unitsPerEm;
    const long long cellUnits = design->winAscent + design->winDescent;
    long long requested = logFont.lfHeight != 0 ? logFont.lfHeight : defaultHeight;
    if (requested == 0)
        requested = -12;

    FontMetrics metrics;
    int em = 0;
    if (requested < 0) {
        em = int(std::min<long long>(-requested, maxPixelHeight));
        metrics.ascent = RoundScaled(design->winAscent, em, upem);
        metrics.descent = RoundScaled(design->winDescent, em, upem);
    } else {
        const long long cell = std::min<long long>(requested, maxPixelHeight);
        // The em is chosen so that ascent and descent together fill the cell. With 2048 units per
        // em, ascent 1900 and descent 484, a cell of 24 gives em 21 (20.6 rounded), ascent 19 and
        // descent 5.
        em = std::max(1, RoundScaled(upem, cell, cellUnits));
        metrics.ascent = RoundScaled(design->winAscent, cell, cellUnits);
        // The remainder, not a second rounding, so that the height is exactly the requested cell.
        metrics.descent = int(cell) - metrics.ascent;
    }
    em = std::max(1, em);
    metrics.height = metrics.ascent + metrics.descent;
    metrics.internalLeading = std::max(0, metrics.height - em);
    metrics.externalLeading = std::max(0, RoundScaled(design->lineHeight - cellUnits, em, upem));

    int emX = em;
    // lfWidth asks for an average character width, so the horizontal em is stretched to reach it:
    // with an average of 1024 in 2048 units, a width of 10 gives emX 20. Otherwise the face keeps
    // its natural proportions.
    if (logFont.lfWidth > 0 && design->avgCharWidth > 0)
        emX = std::clamp(RoundScaled(upem, std::min<long long>(logFont.lfWidth, maxPixelHeight), design->avgCharWidth),
            1, maxPixelHeight);
    metrics.aveCharWidth = std::max(1, RoundScaled(design->avgCharWidth, emX, upem));
    metrics.maxCharWidth = std::max(metrics.aveCharWidth, RoundScaled(design->maxAdvance, emX, upem));
    // The design position is negative below the baseline, hence the sign change. The minimum of 1
    // keeps the line off the baseline at tiny sizes.
    metrics.underlineOffset = std::max(1, RoundScaled(-design->underlinePosition, em, upem));
    metrics.underlineThickness = std::max(1, RoundScaled(design->underlineThickness, em, upem));
    metrics.strikeOffset = std::max(1, RoundScaled(design->strikePosition, em, upem));
    metrics.strikeThickness = std::max(1, RoundScaled(design->strikeSize, em, upem));

    const bool antialiased = logFont.lfQuality != NONANTIALIASED_QUALITY;
    auto face = library.Face(file, emX, em, logFont.lfItalic != 0, antialiased);
    if (!face)
        return nullptr;
    return std::shared_ptr<Font>(new Font(logFont, metrics, std::move(face), fixedPitch));
}

void Font::GetTextMetrics(TEXTMETRICW& tm) const
{
    tm = TEXTMETRICW{};
    tm.tmHeight = metrics_.height;
    tm.tmAscent = metrics_.ascent;
    tm.tmDescent = metrics_.descent;
    tm.tmInternalLeading = metrics_.internalLeading;
    tm.tmExternalLeading = metrics_.externalLeading;
    tm.tmAveCharWidth = metrics_.aveCharWidth;
    tm.tmMaxCharWidth = metrics_.maxCharWidth;
    tm.tmWeight = DrawnWeight();
    tm.tmOverhang = 0;
    tm.tmDigitizedAspectX = 96;
    tm.tmDigitizedAspectY = 96;
    tm.tmFirstChar = u' ';
    tm.tmLastChar = u'\xFFFC';
    tm.tmDefaultChar = u'?';
    tm.tmBreakChar = u' ';
    tm.tmItalic = logFont_.lfItalic ? 1 : 0;
    tm.tmUnderlined = logFont_.lfUnderline ? 1 : 0;
    tm.tmStruckOut = logFont_.lfStrikeOut ? 1 : 0;
    // In TEXTMETRICW a set TMPF_FIXED_PITCH bit means variable pitch, so it goes with the
    // proportional face.
    tm.tmPitchAndFamily = BYTE((fixedPitch_ ? FF_MODERN : (FF_SWISS | TMPF_FIXED_PITCH)) | TMPF_VECTOR | TMPF_TRUETYPE);
    tm.tmCharSet = logFont_.lfCharSet;
}

}  // namespace nimbrel::gdi
