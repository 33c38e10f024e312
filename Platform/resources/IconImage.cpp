/*
 * Turns icon resources into 32-bit pixels of an asked size and writes pixels back into the stored
 * layout. LoadIconPixels drives the reading side: it finds the group in the resource file, parses
 * its directory, chooses one entry, follows that entry's imageId to the image resource, decodes it
 * and rescales it only when the size differs. Parsing and decoding give nothing on bad input, and
 * LoadIconPixels passes that on. EncodeIconImage is the counterpart of DecodeIconImage, so the two
 * must agree on row order and mask padding.
 */
#include "resources/IconImage.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "resources/ByteReader.h"

namespace nimbrel::resources {

namespace {

// Mask rows hold one bit per pixel, padded to whole 32-bit units: width 32 gives 4 bytes, while
// width 33 gives (33 + 31) / 32 = 2 units, so 8 bytes.
std::size_t MaskRowBytes(int width)
{
    return ((static_cast<std::size_t>(width) + 31) / 32) * 4;
}

// Stores the low byte first whatever the host's byte order; PutDword builds on it, low word first.
void PutWord(std::vector<std::uint8_t>& out, std::uint16_t value)
{
    out.push_back(static_cast<std::uint8_t>(value));
    out.push_back(static_cast<std::uint8_t>(value >> 8));
}

void PutDword(std::vector<std::uint8_t>& out, std::uint32_t value)
{
    PutWord(out, static_cast<std::uint16_t>(value));
    PutWord(out, static_cast<std::uint16_t>(value >> 16));
}

// How far an image of `have` pixels is from `want`: larger images come first
// (nearest first), smaller ones after every larger one.
long Distance(int have, int want)
{
    if (have >= want)
        return have - want;
    // Entries are 1 to 256 pixels on each axis, so no surplus can reach the 257 added here. Asked
    // for 32, a 48 scores 16 and a 24 scores 257 + 8 = 265.
    return kMaxIconSize + 1 + (want - have);
}

}  // namespace

std::optional<std::vector<IconGroupEntry>> ParseIconGroup(std::span<const std::uint8_t> data)
{
    ByteReader reader(data.data(), data.size());
    const std::uint16_t reserved = reader.Word();
    const std::uint16_t type = reader.Word();
    const std::uint16_t count = reader.Word();
    // A count of 0 is refused, which lets ChooseIconImage take front() of the result.
    if (!reader.Ok() || reserved != 0 || type != 1 || count == 0)
        return std::nullopt;
    // Dividing the bytes left by the entry size stops a count larger than the data before the loop
    // starts. Bytes after the last entry are tolerated.
    if (reader.Remaining() / kGroupEntrySize < count)
        return std::nullopt;
    std::vector<IconGroupEntry> entries;
    for (std::uint16_t i = 0; i < count; ++i) {
        IconGroupEntry entry;
        const int width = reader.Byte();
        const int height = reader.Byte();
        // A size byte cannot hold 256, so 0 stands for it.
        entry.width = width == 0 ? 256 : width;
        entry.height = height == 0 ? 256 : height;
        reader.Byte();  // colour count
        reader.Byte();  // reserved
        reader.Word();  // planes
        entry.bitCount = reader.Word();
        entry.bytes = reader.Dword();
        entry.imageId = reader.Word();
        // One bad entry fails the whole group. Id 0 is refused because numbers in a resource file
        // start at 1.
        if (!reader.Ok() || entry.imageId == 0)
            return std::nullopt;
        entries.push_back(entry);
    }
    return entries;
}

std::optional<IconPixels> DecodeIconImage(std::span<const std::uint8_t> data)
{
    ByteReader reader(data.data(), data.size());
    const std::uint32_t headerSize = reader.Dword();
    const auto width = static_cast<std::int32_t>(reader.Dword());
    const auto doubledHeight = static_cast<std::int32_t>(reader.Dword());
    const std::uint16_t planes = reader.Word();
    const std::uint16_t bitCount = reader.Word();
    const std::uint32_t compression = reader.Dword();
    // The header fields after compression are not looked at.
    if (!reader.Ok() || headerSize != kIconHeaderSize || planes != 1 || bitCount != 32 || compression != 0)
        return std::nullopt;
    // The stored height counts colour and mask rows together, so a 32-pixel icon stores 64 and an
    // odd value cannot be split. The bounds also keep the sizes below small: at most 256 * 256 * 4
    // colour bytes and 32 * 256 mask bytes.
    if (width < 1 || width > kMaxIconSize || doubledHeight < 2 || doubledHeight > 2 * kMaxIconSize || doubledHeight % 2 != 0)
        return std::nullopt;
    const int height = doubledHeight / 2;
    const std::size_t colourBytes = std::size_t(width) * height * 4;
    const std::size_t maskBytes = MaskRowBytes(width) * height;
    // The mask must be present even if it turns out not to be needed, since that is known only
    // once the colours have been read.
    if (data.size() < kIconHeaderSize + colourBytes + maskBytes)
        return std::nullopt;

    IconPixels pixels{width, height, std::vector<std::uint32_t>(std::size_t(width) * height)};
    const std::uint8_t* colour = data.data() + kIconHeaderSize;
    const std::uint8_t* mask = colour + colourBytes;
    bool anyAlpha = false;
    for (int row = 0; row < height; ++row) {
        // With height 32, output row 0 comes from stored row 31.
        const std::uint8_t* source = colour + std::size_t(height - 1 - row) * width * 4;
        for (int x = 0; x < width; ++x) {
            const std::uint8_t* p = source + std::size_t(x) * 4;
            const std::uint32_t argb = (std::uint32_t(p[3]) << 24) | (std::uint32_t(p[2]) << 16) | (std::uint32_t(p[1]) << 8) | p[0];
            // A single pixel with nonzero alpha decides that the whole image uses its alpha
            // channel.
            anyAlpha = anyAlpha || p[3] != 0;
            pixels.argb[std::size_t(row) * width + x] = argb;
        }
    }
    if (anyAlpha)
        return pixels;
    // Images without alpha take their transparency from the AND mask (a set
    // bit is transparent).
    for (int row = 0; row < height; ++row) {
        const std::uint8_t* maskRow = mask + std::size_t(height - 1 - row) * MaskRowBytes(width);
        for (int x = 0; x < width; ++x) {
            // The leftmost pixel is the top bit of its byte: x = 10 reads byte 1 and shifts by 7 -
            // 2 = 5.
            const bool transparent = (maskRow[x / 8] >> (7 - x % 8)) & 1;
            auto& pixel = pixels.argb[std::size_t(row) * width + x];
            pixel = transparent ? 0u : (pixel | 0xFF000000u);
        }
    }
    return pixels;
}

// The argb vector must hold width * height pixels; it is indexed without a check.
std::vector<std::uint8_t> EncodeIconImage(const IconPixels& pixels)
{
    std::vector<std::uint8_t> out;
    const std::size_t colourBytes = std::size_t(pixels.width) * pixels.height * 4;
    const std::size_t maskBytes = MaskRowBytes(pixels.width) * pixels.height;
    out.reserve(kIconHeaderSize + colourBytes + maskBytes);
    PutDword(out, kIconHeaderSize);
    PutDword(out, static_cast<std::uint32_t>(pixels.width));
    PutDword(out, static_cast<std::uint32_t>(pixels.height * 2));
    PutWord(out, 1);   // planes
    PutWord(out, 32);  // bits per pixel
    PutDword(out, 0);  // uncompressed
    // This size covers the colour rows and the mask, but not the header.
    PutDword(out, static_cast<std::uint32_t>(colourBytes + maskBytes));
    for (int i = 0; i < 4; ++i)
        PutDword(out, 0);  // resolution and palette: unused
    for (int row = pixels.height - 1; row >= 0; --row) {
        for (int x = 0; x < pixels.width; ++x) {
            const std::uint32_t argb = pixels.argb[std::size_t(row) * pixels.width + x];
            out.push_back(static_cast<std::uint8_t>(argb));
            out.push_back(static_cast<std::uint8_t>(argb >> 8));
            out.push_back(static_cast<std::uint8_t>(argb >> 16));
            out.push_back(static_cast<std::uint8_t>(argb >> 24));
        }
    }
    for (int row = pixels.height - 1; row >= 0; --row) {
        std::vector<std::uint8_t> maskRow(MaskRowBytes(pixels.width), 0);
        for (int x = 0; x < pixels.width; ++x) {
            // Only alpha 0 sets a mask bit, so a half transparent pixel counts as visible here. An
            // image whose alpha is 0 throughout gets a full mask, and DecodeIconImage then gives
            // back pixels of 0.
            if ((pixels.argb[std::size_t(row) * pixels.width + x] >> 24) == 0)
                maskRow[x / 8] |= static_cast<std::uint8_t>(0x80 >> (x % 8));
        }
        out.insert(out.end(), maskRow.begin(), maskRow.end());
    }
    return out;
}

// The group must not be empty, and the result refers into it, so it is valid only as long as the
// group is. Asked for 32 by 32, a 48 by 48 entry scores 16 + 16 = 32 and a 16 by 16 entry 273 +
// 273 = 546.
const IconGroupEntry& ChooseIconImage(const std::vector<IconGroupEntry>& group, int width, int height)
{
    const IconGroupEntry* best = &group.front();
    long bestDistance = std::numeric_limits<long>::max();
    for (const auto& entry : group) {
        const long distance = Distance(entry.width, width) + Distance(entry.height, height);
        // The strict comparison keeps the earliest entry on a tie; bitCount plays no part.
        if (distance < bestDistance) {
            best = &entry;
            bestDistance = distance;
        }
    }
    return *best;
}

// Each target pixel is mapped back to a rectangle of the source, and a source pixel counts by the
// area it shares with that rectangle. Enlarging works the same way with rectangles smaller than
// one source pixel. Both target sizes must be at least 1, as they are divisors.
IconPixels ScaleIcon(const IconPixels& source, int width, int height)
{
    IconPixels result{width, height, std::vector<std::uint32_t>(std::size_t(width) * height)};
    // Scaling 3 pixels to 2 gives 1.5: target 0 spans 0 to 1.5 and takes source 0 with weight 1
    // and source 1 with weight 0.5.
    const double scaleX = double(source.width) / width;
    const double scaleY = double(source.height) / height;
    for (int y = 0; y < height; ++y) {
        const double top = y * scaleY;
        const double bottom = (y + 1) * scaleY;
        for (int x = 0; x < width; ++x) {
            const double left = x * scaleX;
            const double right = (x + 1) * scaleX;
            double a = 0, r = 0, g = 0, b = 0, area = 0;
            for (int sy = int(top); sy < source.height && sy < bottom; ++sy) {
                const double coverY = std::min<double>(bottom, sy + 1) - std::max<double>(top, sy);
                for (int sx = int(left); sx < source.width && sx < right; ++sx) {
                    const double cover = coverY * (std::min<double>(right, sx + 1) - std::max<double>(left, sx));
                    const std::uint32_t p = source.argb[std::size_t(sy) * source.width + sx];
                    const double alpha = (p >> 24) / 255.0;
                    a += cover * alpha;
                    r += cover * alpha * ((p >> 16) & 0xFF);
                    g += cover * alpha * ((p >> 8) & 0xFF);
                    b += cover * alpha * (p & 0xFF);
                    area += cover;
                }
            }
            // A target pixel with nothing visible under it keeps the 0 it was created with, which
            // also avoids dividing by a = 0.
            if (area <= 0 || a <= 0)
                continue;
            const auto channel = [](double value) { return static_cast<std::uint32_t>(std::clamp(std::lround(value), 0L, 255L)); };
            // Alpha is averaged over the area, colour over the summed alpha. Half opaque red and
            // half clear gives a / area = 0.5, so alpha 128, while red stays 255.
            result.argb[std::size_t(y) * width + x] = (channel(255.0 * a / area) << 24) | (channel(r / a) << 16) |
                                                      (channel(g / a) << 8) | channel(b / a);
        }
    }
    return result;
}

std::optional<IconPixels> LoadIconPixels(const ResourceFile& file, const ResourceKey& name, int width, int height,
                                         int defaultSize)
{
    const auto groupIndex = file.Find(ResourceKey::Number(kTypeGroupIcon), name);
    if (!groupIndex)
        return std::nullopt;
    const auto group = ParseIconGroup(file.Entry(*groupIndex).data);
    if (!group)
        return std::nullopt;
    // The default size only guides the choice. With a default of 32 and a group holding just a 48,
    // asking for 0 gives the 48 unscaled.
    const IconGroupEntry& chosen = ChooseIconImage(*group, width > 0 ? width : defaultSize, height > 0 ? height : defaultSize);
    const auto imageIndex = file.Find(ResourceKey::Number(kTypeIcon), ResourceKey::Number(chosen.imageId));
    if (!imageIndex)
        return std::nullopt;
    auto pixels = DecodeIconImage(file.Entry(*imageIndex).data);
    if (!pixels)
        return std::nullopt;
    // The decoded size counts here, not the directory entry's, as the two are stored separately
    // and never compared.
    const int wantWidth = width > 0 ? width : pixels->width;
    const int wantHeight = height > 0 ? height : pixels->height;
    if (wantWidth == pixels->width && wantHeight == pixels->height)
        return pixels;
    return ScaleIcon(*pixels, wantWidth, wantHeight);
}

}  // namespace nimbrel::resources
