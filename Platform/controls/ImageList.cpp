/*
 * Keeps images of one size as icons the list owns, and the process-wide table that maps handles to
 * lists. An icon coming in is read as pixels, scaled to the list's size and made into a new icon;
 * drawing and copying out then work from that stored icon. Each stored icon is destroyed when it
 * is replaced, removed or its list goes, so code that changes the vector must keep to that
 * pairing.
 */
#include "controls/ImageList.h"

#include <algorithm>
#include <cstdint>
#include <utility>

#include "gdi/Surface.h"

namespace nimbrel::controls {
namespace {

// Averages the source pixels each target pixel covers, channel by channel
// with the colour weighted by alpha, so edges neither darken nor fringe.
std::vector<std::uint32_t> Scale(const std::vector<std::uint32_t>& source, int sourceWidth, int sourceHeight,
    int width, int height)
{
    if (sourceWidth == width && sourceHeight == height)
        return source;
    std::vector<std::uint32_t> target(std::size_t(width) * height, 0);
    for (int y = 0; y < height; ++y) {
        // The max keeps at least one source row per target row, so n is never 0. Shrinking 3 rows
        // to 2 reads row 0, then rows 1 and 2; growing 2 to 4 gives top 0 and bottom 0 for the
        // first row, which the max raises to 1. Columns work the same way.
        const int top = y * sourceHeight / height;
        const int bottom = std::max(top + 1, (y + 1) * sourceHeight / height);
        for (int x = 0; x < width; ++x) {
            const int left = x * sourceWidth / width;
            const int right = std::max(left + 1, (x + 1) * sourceWidth / width);
            std::uint64_t a = 0, r = 0, g = 0, b = 0, n = 0;
            for (int sy = top; sy < bottom; ++sy) {
                for (int sx = left; sx < right; ++sx) {
                    const std::uint32_t p = source[std::size_t(sy) * sourceWidth + sx];
                    const std::uint32_t alpha = p >> 24;
                    a += alpha;
                    r += ((p >> 16) & 0xFF) * alpha;
                    g += ((p >> 8) & 0xFF) * alpha;
                    b += (p & 0xFF) * alpha;
                    ++n;
                }
            }
            // Wholly transparent areas stay 0 in the target, which also avoids dividing by a zero
            // alpha sum.
            if (a == 0)
                continue;
            // Alpha is averaged over all pixels, but colour over the alpha sum. One opaque red
            // pixel beside a transparent one gives a = 255 and n = 2: alpha 127 with red still
            // 255, not a darkened 127.
            const std::uint32_t pixel = std::uint32_t((a / n) << 24) | std::uint32_t((r / a) << 16) |
                std::uint32_t((g / a) << 8) | std::uint32_t(b / a);
            target[std::size_t(y) * width + x] = pixel;
        }
    }
    return target;
}

}  // namespace

ImageList::ImageList(int width, int height) : width_(width), height_(height) {}

ImageList::~ImageList()
{
    for (HICON icon : images_)
        DestroyIcon(icon);
}

// An index of -1 appends. The old icon is destroyed only after the new one exists, so a failure
// leaves the list as it was.
int ImageList::Replace(int index, HICON icon)
{
    if (index < -1 || index >= Count())
        return -1;
    int sourceWidth = 0;
    int sourceHeight = 0;
    std::vector<std::uint32_t> pixels;
    if (!gdi::GetIconPixels(icon, &sourceWidth, &sourceHeight, &pixels))
        return -1;
    const auto scaled = Scale(pixels, sourceWidth, sourceHeight, width_, height_);
    HICON copy = gdi::CreateIconFromPixels(width_, height_, scaled.data());
    if (!copy)
        return -1;
    if (index == -1) {
        images_.push_back(copy);
        return Count() - 1;
    }
    DestroyIcon(images_[index]);
    images_[index] = copy;
    return index;
}

// An index of -1 empties the list and succeeds even if it was empty already. Removing a single
// image moves the later ones down by one index.
bool ImageList::Remove(int index)
{
    if (index == -1) {
        for (HICON icon : images_)
            DestroyIcon(icon);
        images_.clear();
        return true;
    }
    if (index < 0 || index >= Count())
        return false;
    DestroyIcon(images_[index]);
    images_.erase(images_.begin() + index);
    return true;
}

bool ImageList::Draw(int index, HDC dc, int x, int y, UINT style) const
{
    if (index < 0 || index >= Count())
        return false;
    // The background is painted first so that it shows through the image's transparent parts.
    // CLR_NONE or ILD_TRANSPARENT leaves what the DC already holds there.
    if (!(style & ILD_TRANSPARENT) && background != CLR_NONE) {
        HBRUSH brush = CreateSolidBrush(background);
        const RECT square{x, y, x + width_, y + height_};
        FillRect(dc, &square, brush);
        DeleteObject(brush);
    }
    return DrawIconEx(dc, x, y, images_[index], width_, height_, 0, nullptr, DI_NORMAL) != FALSE;
}

// Returns a separate icon that the caller must destroy. The size is not asked for, since Replace
// made each stored icon at width_ by height_.
HICON ImageList::MakeIcon(int index) const
{
    if (index < 0 || index >= Count())
        return nullptr;
    std::vector<std::uint32_t> pixels;
    if (!gdi::GetIconPixels(images_[index], nullptr, nullptr, &pixels))
        return nullptr;
    return gdi::CreateIconFromPixels(width_, height_, pixels.data());
}

ImageListTable& ImageLists()
{
    // Outlives the static destructors of programs, which may still destroy
    // the image lists their static objects own.
    static ImageListTable* table = new ImageListTable(1, 1);
    return *table;
}

HIMAGELIST AddImageList(std::unique_ptr<ImageList> list)
{
    return ImageLists().Insert<HIMAGELIST>(std::move(list));
}

bool DestroyImageList(HIMAGELIST handle)
{
    // The list and its icons go once the table is unlocked.
    return ImageLists().Remove(handle) != nullptr;
}

}  // namespace nimbrel::controls
