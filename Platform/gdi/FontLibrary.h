// The host's font engine behind the drawing area: FreeType with the DejaVu
// fonts. Font files are read once; each size in use is one FontFace with its
// own glyph cache. FreeType objects are not thread-safe, so every call into
// FreeType holds the library's one lock.
#pragma once

#include <map>
#include <memory>
#include <mutex>
#include <tuple>
#include <vector>

namespace nimbrel::gdi {

class FontFace;

enum class FontFile { Sans, SansBold, Mono, MonoBold };

// Metrics of a font file in its design units.
struct FaceDesign {
    int unitsPerEm = 2048;
    int winAscent = 0;
    int winDescent = 0;
    int lineHeight = 0;   // ascender - descender + line gap of the horizontal header
    int avgCharWidth = 0;
    int maxAdvance = 0;
    int strikePosition = 0;
    int strikeSize = 0;
    int underlinePosition = 0;  // negative: below the baseline
    int underlineThickness = 0;
    bool emboldened = false;    // a bold face made from the regular file
};

class FontLibrary {
public:
    static FontLibrary& Instance();

    // The design metrics of a file; null when no font file could be loaded.
    const FaceDesign* Design(FontFile file);

    // A face at a size in pixels (horizontal and vertical em); null when the
    // file cannot be loaded or FreeType refuses the size.
    std::shared_ptr<FontFace> Face(FontFile file, int emX, int emY, bool italic, bool antialiased);

    std::mutex& Lock() { return mutex_; }

    FontLibrary(const FontLibrary&) = delete;
    FontLibrary& operator=(const FontLibrary&) = delete;

private:
    FontLibrary();
    struct LoadedFile;
    LoadedFile* Load(FontFile file);

    std::mutex mutex_;
    void* library_ = nullptr;  // FT_Library
    std::map<FontFile, std::unique_ptr<LoadedFile>> files_;
    std::map<std::tuple<FontFile, int, int, bool, bool>, std::shared_ptr<FontFace>> faces_;
};

}  // namespace nimbrel::gdi
