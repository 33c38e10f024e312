// PNG pictures of surfaces, through libpng. A file is written next to its
// target and renamed into place, so that a reader never sees half a picture.
#include <png.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

#include "display/Screen.h"

namespace nimbrel::display {
namespace {

// Returns false so that callers can report and leave in one statement; a null `error` drops the
// reason.
bool Failed(std::string* error, const std::string& reason)
{
    if (error)
        *error = reason;
    return false;
}

// Repacks pixels held as 0xRRGGBB into three bytes each with no row padding: 0x336699 becomes 33,
// 66, 99 in hex. The pixel count is not checked here, so callers must do it first.
std::vector<unsigned char> RgbRows(const gdi::Surface& surface)
{
    std::vector<unsigned char> rgb(std::size_t(surface.width) * surface.height * 3);
    for (std::size_t i = 0; i < std::size_t(surface.width) * surface.height; ++i) {
        const std::uint32_t pixel = surface.pixels[i];
        rgb[i * 3] = static_cast<unsigned char>(pixel >> 16);
        rgb[i * 3 + 1] = static_cast<unsigned char>(pixel >> 8);
        rgb[i * 3 + 2] = static_cast<unsigned char>(pixel);
    }
    return rgb;
}

// libpng's simplified API requires the structure zeroed and its version set before the first call.
png_image ImageOf(const gdi::Surface& surface)
{
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = png_uint_32(surface.width);
    image.height = png_uint_32(surface.height);
    image.format = PNG_FORMAT_RGB;
    return image;
}

}  // namespace

// Use `png` only when this returns true.
bool EncodePng(const gdi::Surface& surface, std::string& png, std::string* error)
{
    if (surface.width <= 0 || surface.height <= 0 ||
        surface.pixels.size() < std::size_t(surface.width) * std::size_t(surface.height))
        return Failed(error, "the surface has no pixels");
    const std::vector<unsigned char> rgb = RgbRows(surface);
    png_image image = ImageOf(surface);
    png_alloc_size_t size = 0;
    // The first call measures, the second writes.
    if (!png_image_write_to_memory(&image, nullptr, &size, 0, rgb.data(), surface.width * 3, nullptr)) {
        const std::string message = image.message;
        png_image_free(&image);
        return Failed(error, message);
    }
    // The measuring call left the needed byte count in `size`; the buffer must be that large
    // before the second call writes into it.
    png.resize(size);
    const int written = png_image_write_to_memory(&image, png.data(), &size, 0, rgb.data(), surface.width * 3, nullptr);
    const std::string message = image.message;
    png_image_free(&image);
    if (!written)
        return Failed(error, message);
    // The second call sets `size` to the bytes really written, so any surplus is cut off.
    png.resize(size);
    return true;
}

bool WritePng(const gdi::Surface& surface, const std::filesystem::path& path, std::string* error)
{
    if (surface.width <= 0 || surface.height <= 0 ||
        surface.pixels.size() < std::size_t(surface.width) * std::size_t(surface.height))
        return Failed(error, "the surface has no pixels");
    const std::vector<unsigned char> rgb = RgbRows(surface);

    // The suffix is added to the full name, "a.png" becoming "a.png.partial", so both names share
    // a directory and the rename need not cross file systems.
    std::filesystem::path partial = path;
    partial += ".partial";
    std::FILE* file = std::fopen(partial.c_str(), "wb");
    if (!file)
        return Failed(error, path.string() + ": " + std::strerror(errno));

    png_image image = ImageOf(surface);
    const int written = png_image_write_to_stdio(&image, file, 0, rgb.data(), surface.width * 3, nullptr);
    const std::string message = image.message;
    png_image_free(&image);
    // Buffered bytes may reach the disk only at the close, so a failed close counts as a failed
    // write.
    const bool closed = std::fclose(file) == 0;
    // Saved at once, since removing the partial file may change errno.
    const int closeErrno = errno;
    std::error_code ignored;
    if (!written || !closed) {
        // A failure to remove goes to `ignored`, so the caller still gets the first reason.
        std::filesystem::remove(partial, ignored);
        return Failed(error, path.string() + ": " + (!written ? message : std::strerror(closeErrno)));
    }
    std::error_code renameError;
    // The file is closed by now and complete; an existing picture at `path` stays untouched until
    // this step replaces it.
    std::filesystem::rename(partial, path, renameError);
    if (renameError) {
        std::filesystem::remove(partial, ignored);
        return Failed(error, path.string() + ": " + renameError.message());
    }
    return true;
}

}  // namespace nimbrel::display
