/*
 * Finds, opens and sizes the DejaVu font files through FreeType. Load takes the first readable
 * candidate, opens it from memory and extracts its design metrics; Design and Face call it with
 * the mutex held, which Load relies on because it does not lock. Loaded files and sized faces stay
 * in two maps, so a repeated request gets the same object. Failures are not remembered, and a
 * later request searches again.
 */
#include "gdi/FontLibrary.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_SIZES_H
#include FT_TRUETYPE_TABLES_H
#include FT_DRIVER_H
#include FT_MODULE_H

#include <filesystem>
#include <fstream>
#include <iterator>

#include "gdi/FontFace.h"

namespace nimbrel::gdi {
namespace {

// Where the DejaVu fonts are installed on the usual host systems.
const char* const fontDirectories[] = {
    "/usr/share/fonts/truetype/dejavu",
    "/usr/share/fonts/dejavu",
    "/usr/share/fonts/TTF",
    "/usr/local/share/fonts",
};

struct Candidate {
    const char* name;
    bool embolden;  // a bold face made from a regular file when the bold file is missing
};

// Lists the acceptable files in order of preference. For bold mono a real bold file, even a
// proportional one, comes before a regular mono file that has to be thickened.
std::vector<Candidate> Candidates(FontFile file)
{
    switch (file) {
    case FontFile::Sans:
        return {{"DejaVuSans.ttf", false}};
    case FontFile::SansBold:
        return {{"DejaVuSans-Bold.ttf", false}, {"DejaVuSans.ttf", true}};
    case FontFile::Mono:
        return {{"DejaVuSansMono.ttf", false}, {"DejaVuSans.ttf", false}};
    case FontFile::MonoBold:
        return {{"DejaVuSansMono-Bold.ttf", false}, {"DejaVuSans-Bold.ttf", false}, {"DejaVuSansMono.ttf", true},
            {"DejaVuSans.ttf", true}};
    }
    return {{"DejaVuSans.ttf", false}};
}

bool ReadFile(const std::filesystem::path& path, std::vector<unsigned char>& bytes)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    // An empty file counts as missing, so the search goes on.
    return !bytes.empty();
}

// Starts from the horizontal header and from guesses based on the em, then prefers the OS/2
// table's values where they are usable. For an em of 2048 the guesses are an average width of
// 1024, a strike position of 512 and a strike size of 102.
FaceDesign ReadDesign(FT_Face face)
{
    FaceDesign design;
    design.unitsPerEm = face->units_per_EM > 0 ? face->units_per_EM : 2048;
    design.winAscent = face->ascender;
    // FreeType's descender is negative below the baseline; it is negated so that ascent + descent
    // is the cell height.
    design.winDescent = -face->descender;
    design.lineHeight = face->height;
    design.maxAdvance = face->max_advance_width;
    design.underlinePosition = face->underline_position;
    design.underlineThickness = face->underline_thickness;
    design.avgCharWidth = design.unitsPerEm / 2;
    design.strikePosition = design.unitsPerEm / 4;
    design.strikeSize = design.unitsPerEm / 20;
    // FreeType marks a missing OS/2 table with version 0xFFFF.
    if (const auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2)); os2 && os2->version != 0xFFFF) {
        if (os2->usWinAscent + os2->usWinDescent > 0) {
            design.winAscent = os2->usWinAscent;
            design.winDescent = os2->usWinDescent;
        }
        if (os2->xAvgCharWidth > 0)
            design.avgCharWidth = os2->xAvgCharWidth;
        if (os2->yStrikeoutSize > 0) {
            design.strikePosition = os2->yStrikeoutPosition;
            design.strikeSize = os2->yStrikeoutSize;
        }
    }
    // Font::Create divides by this sum, so it must end up positive.
    if (design.winAscent + design.winDescent <= 0) {
        design.winAscent = design.unitsPerEm * 4 / 5;
        design.winDescent = design.unitsPerEm / 5;
    }
    return design;
}

}  // namespace

// FT_New_Memory_Face does not copy the buffer, so the bytes must stay unchanged for as long as the
// face is in use.
struct FontLibrary::LoadedFile {
    std::vector<unsigned char> bytes;  // FreeType reads the face from here
    FT_Face face = nullptr;
    FaceDesign design;
};

FontLibrary& FontLibrary::Instance()
{
    static FontLibrary* library = new FontLibrary;  // outlives static destructors of other areas
    return *library;
}

FontLibrary::FontLibrary()
{
    FT_Library library = nullptr;
    // library_ stays null on failure, and Load then reports that no font is available.
    if (FT_Init_FreeType(&library) != 0)
        return;
    // The fonts' own hinting in both directions: stems snap to whole pixels,
    // which keeps small text on a 96 DPI screen sharp.
    FT_UInt interpreter = TT_INTERPRETER_VERSION_35;
    FT_Property_Set(library, "truetype", "interpreter-version", &interpreter);
    library_ = library;
}

FontLibrary::LoadedFile* FontLibrary::Load(FontFile file)
{
    if (const auto it = files_.find(file); it != files_.end())
        return it->second.get();
    if (!library_)
        return nullptr;
    auto loaded = std::make_unique<LoadedFile>();
    bool found = false;
    bool embolden = false;
    // All directories are tried for one name before the next name, so the exact file in the last
    // directory wins over a substitute in the first.
    for (const Candidate& candidate : Candidates(file)) {
        for (const char* directory : fontDirectories) {
            if (ReadFile(std::filesystem::path(directory) / candidate.name, loaded->bytes)) {
                found = true;
                embolden = candidate.embolden;
                break;
            }
        }
        if (found)
            break;
    }
    if (!found)
        return nullptr;
    if (FT_New_Memory_Face(static_cast<FT_Library>(library_), loaded->bytes.data(), FT_Long(loaded->bytes.size()), 0,
            &loaded->face) != 0)
        return nullptr;
    loaded->design = ReadDesign(loaded->face);
    loaded->design.emboldened = embolden;
    // Moving the unique_ptr into the map leaves the LoadedFile where it is, so the face's view of
    // the bytes stays valid.
    return files_.emplace(file, std::move(loaded)).first->second.get();
}

const FaceDesign* FontLibrary::Design(FontFile file)
{
    std::lock_guard lock(mutex_);
    if (LoadedFile* loaded = Load(file))
        return &loaded->design;
    return nullptr;
}

std::shared_ptr<FontFace> FontLibrary::Face(FontFile file, int emX, int emY, bool italic, bool antialiased)
{
    std::lock_guard lock(mutex_);
    const auto key = std::make_tuple(file, emX, emY, italic, antialiased);
    if (const auto it = faces_.find(key); it != faces_.end())
        return it->second;
    LoadedFile* loaded = Load(file);
    if (!loaded)
        return nullptr;
    FT_Size size = nullptr;
    if (FT_New_Size(loaded->face, &size) != 0)
        return nullptr;
    // FT_Set_Pixel_Sizes changes the face's active size. Without activating the new one first, it
    // would resize another FontFace's size object.
    if (FT_Activate_Size(size) != 0 || FT_Set_Pixel_Sizes(loaded->face, FT_UInt(emX), FT_UInt(emY)) != 0) {
        FT_Done_Size(size);
        return nullptr;
    }
    // From here the FontFace owns the size and releases it in its destructor.
    auto face = std::make_shared<FontFace>(loaded->face, size, italic, antialiased, loaded->design.emboldened, mutex_);
    faces_.emplace(key, face);
    return face;
}

}  // namespace nimbrel::gdi
