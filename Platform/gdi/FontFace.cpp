/*
 * Renders glyphs with FreeType and keeps them as 8-bit coverage bitmaps. GetGlyph searches the
 * cache under the library's lock and calls Render on a miss; Render loads, slants, emboldens and
 * rasterises, and CopyBitmap unpacks the result. The FreeType face is shared with other sizes and
 * styles of the same file, so Render sets the size and the transform anew for each glyph.
 */
#include "gdi/FontFace.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_SIZES_H
#include FT_SYNTHESIS_H

#include <cstdlib>

namespace nimbrel::gdi {
namespace {

// Slant of a synthesised italic: about 12 degrees, as oblique faces lean.
constexpr FT_Fixed italicShear = 0x3800;

void CopyBitmap(const FT_Bitmap& bitmap, Glyph& glyph)
{
    glyph.width = int(bitmap.width);
    glyph.rows = int(bitmap.rows);
    glyph.coverage.assign(std::size_t(glyph.width) * glyph.rows, 0);
    const int pitch = std::abs(bitmap.pitch);
    for (int y = 0; y < glyph.rows; ++y) {
        // A negative pitch means that the bottom row comes first in memory: of 10 rows, row 0 is
        // then read from source row 9.
        const int sourceRow = bitmap.pitch >= 0 ? y : glyph.rows - 1 - y;
        const unsigned char* source = bitmap.buffer + std::size_t(sourceRow) * pitch;
        std::uint8_t* target = glyph.coverage.data() + std::size_t(y) * glyph.width;
        for (int x = 0; x < glyph.width; ++x) {
            // Monochrome rows pack eight pixels to a byte, leftmost in the high bit: x = 10 is
            // byte 1, mask 0x20.
            if (bitmap.pixel_mode == FT_PIXEL_MODE_MONO)
                target[x] = (source[x / 8] & (0x80 >> (x % 8))) ? 255 : 0;
            else
                target[x] = source[x];
        }
    }
}

}  // namespace

FontFace::FontFace(void* face, void* size, bool italic, bool antialiased, bool embolden, std::mutex& lock)
    : face_(face), size_(size), italic_(italic), antialiased_(antialiased), embolden_(embolden), lock_(lock)
{
}

FontFace::~FontFace()
{
    std::lock_guard lock(lock_);
    FT_Done_Size(static_cast<FT_Size>(size_));
}

const Glyph& FontFace::GetGlyph(char32_t codePoint)
{
    std::lock_guard lock(lock_);
    if (const auto it = glyphs_.find(codePoint); it != glyphs_.end())
        return it->second;
    // A glyph that failed to render is cached as well, so it is not tried again.
    return glyphs_.emplace(codePoint, Render(codePoint)).first->second;
}

Glyph FontFace::Render(char32_t codePoint)
{
    Glyph glyph;
    auto face = static_cast<FT_Face>(face_);
    if (FT_Activate_Size(static_cast<FT_Size>(size_)) != 0)
        return glyph;
    FT_Matrix shear{0x10000, italicShear, 0, 0x10000};
    FT_Set_Transform(face, italic_ ? &shear : nullptr, nullptr);
    const FT_UInt index = FT_Get_Char_Index(face, FT_ULong(codePoint));
    const FT_Int32 loadFlags = antialiased_ ? FT_LOAD_TARGET_NORMAL : (FT_LOAD_TARGET_MONO | FT_LOAD_MONOCHROME);
    const FT_Error loaded = FT_Load_Glyph(face, index, loadFlags);
    // Reset before the error check, so that a failed load does not leave the shared face slanted.
    FT_Set_Transform(face, nullptr, nullptr);
    if (loaded != 0)
        return glyph;
    FT_GlyphSlot slot = face->glyph;
    if (embolden_)
        FT_GlyphSlot_Embolden(slot);
    // The advance is in 1/64 pixel and is rounded: 629 gives (629 + 32) >> 6 = 10. It is set
    // before rendering so that a glyph without a bitmap still moves the pen.
    glyph.advance = int((slot->advance.x + 32) >> 6);
    if (FT_Render_Glyph(slot, antialiased_ ? FT_RENDER_MODE_NORMAL : FT_RENDER_MODE_MONO) != 0)
        return glyph;
    glyph.left = slot->bitmap_left;
    glyph.top = slot->bitmap_top;
    CopyBitmap(slot->bitmap, glyph);
    return glyph;
}

}  // namespace nimbrel::gdi
