// One font at one size: the FreeType face and size objects and the glyphs
// rendered so far. Glyphs are rendered once and kept; a reference to a glyph
// stays valid for the life of the face.
#pragma once

#include <cstdint>
#include <mutex>
#include <unordered_map>
#include <vector>

namespace nimbrel::gdi {

struct Glyph {
    int advance = 0;  // pixels to the next pen position
    int left = 0;     // from the pen position to the bitmap's left edge
    int top = 0;      // from the baseline up to the bitmap's top row
    int width = 0;
    int rows = 0;
    std::vector<std::uint8_t> coverage;  // rows * width, 0 (none) to 255 (full)
};

class FontFace {
public:
    // `face` and `size` are FreeType objects owned by the library; `lock` is
    // the library's lock.
    FontFace(void* face, void* size, bool italic, bool antialiased, bool embolden, std::mutex& lock);
    ~FontFace();
    FontFace(const FontFace&) = delete;
    FontFace& operator=(const FontFace&) = delete;

    const Glyph& GetGlyph(char32_t codePoint);

private:
    Glyph Render(char32_t codePoint);

    void* face_;
    void* size_;
    bool italic_;
    bool antialiased_;
    bool embolden_;
    std::mutex& lock_;
    std::unordered_map<char32_t, Glyph> glyphs_;
};

}  // namespace nimbrel::gdi
