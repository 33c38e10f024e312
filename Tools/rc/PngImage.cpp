#include "rc/PngImage.h"

#include <png.h>

namespace nimbrel::rc {

std::optional<resources::IconPixels> ReadPng(const std::filesystem::path& path, std::string* error)
{
    // libpng's simplified reader reports failures in the image record rather
    // than by jumping out, and frees its state on every failing call.
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.string().c_str())) {
        *error = image.message;
        return std::nullopt;
    }
    if (image.width < 1 || image.height < 1 || image.width > resources::kMaxIconSize ||
        image.height > resources::kMaxIconSize) {
        png_image_free(&image);
        *error = "an icon image must be 1 to " + std::to_string(resources::kMaxIconSize) + " pixels wide and high, this one is " +
                 std::to_string(image.width) + "x" + std::to_string(image.height);
        return std::nullopt;
    }
    // BGRA in memory is 0xAARRGGBB as a little-endian 32-bit value.
    image.format = PNG_FORMAT_BGRA;
    std::vector<png_byte> buffer(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, buffer.data(), 0, nullptr)) {
        *error = image.message;
        png_image_free(&image);
        return std::nullopt;
    }
    resources::IconPixels pixels;
    pixels.width = static_cast<int>(image.width);
    pixels.height = static_cast<int>(image.height);
    pixels.argb.resize(std::size_t(pixels.width) * pixels.height);
    for (std::size_t i = 0; i < pixels.argb.size(); ++i) {
        const png_byte* p = buffer.data() + 4 * i;
        pixels.argb[i] = (std::uint32_t(p[3]) << 24) | (std::uint32_t(p[2]) << 16) | (std::uint32_t(p[1]) << 8) | p[0];
    }
    return pixels;
}

}  // namespace nimbrel::rc
