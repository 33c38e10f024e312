// Icons in resource files: an RT_GROUP_ICON directory lists the images of one
// icon (one per size), each an RT_ICON resource holding a 32-bit image in the
// platform's icon layout (a BITMAPINFOHEADER with the doubled height, the
// colour rows bottom-up as BGRA, then the 1-bit AND mask rows). LoadImageW
// picks the image nearest to the asked size and scales it when it differs.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "resources/ResourceFormat.h"

namespace nimbrel::resources {

// 0xAARRGGBB pixels, rows top to bottom, as gdi::CreateIconFromPixels takes them.
struct IconPixels {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> argb;
};

struct IconGroupEntry {
    int width = 0;   // 1-256
    int height = 0;  // 1-256
    std::uint16_t bitCount = 0;
    std::uint32_t bytes = 0;
    std::uint16_t imageId = 0;  // the RT_ICON resource
};

inline constexpr int kMaxIconSize = 256;
inline constexpr std::size_t kIconHeaderSize = 40;
inline constexpr std::size_t kGroupHeaderSize = 6;
inline constexpr std::size_t kGroupEntrySize = 14;

// The entries of an RT_GROUP_ICON resource; nothing when it is malformed or
// lists no image.
std::optional<std::vector<IconGroupEntry>> ParseIconGroup(std::span<const std::uint8_t> data);

// The pixels of an RT_ICON image (32 bits per pixel, uncompressed); nothing
// for any other or a malformed image.
std::optional<IconPixels> DecodeIconImage(std::span<const std::uint8_t> data);

// The platform's icon layout for pixels (what the resource compiler stores).
std::vector<std::uint8_t> EncodeIconImage(const IconPixels& pixels);

// The entry to use for the asked size: the exact size when the group has it,
// otherwise the smallest larger image (scaling down keeps detail), otherwise
// the largest one.
const IconGroupEntry& ChooseIconImage(const std::vector<IconGroupEntry>& group, int width, int height);

// The image resampled to the asked size by area averaging (in premultiplied
// alpha, so transparent pixels do not darken the edges).
IconPixels ScaleIcon(const IconPixels& source, int width, int height);

// The pixels of icon group `name` of a resource file at the asked size; a size
// of 0 takes the chosen image's own size (the image nearest to `defaultSize`).
std::optional<IconPixels> LoadIconPixels(const ResourceFile& file, const ResourceKey& name, int width, int height,
                                         int defaultSize);

}  // namespace nimbrel::resources
