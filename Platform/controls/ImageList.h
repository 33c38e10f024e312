// An image list: images of one size, each kept as the list's own icon made
// from a copy of the pixels it was given (scaled to the list's size), so the
// caller may destroy its icon at once. Handles name lists by a number that
// is never given out again, so a destroyed list's handle stays invalid.
#pragma once

#include <memory>
#include <utility>
#include <vector>

#include "winbase.h"
#include "wingdi.h"
#include "winnls.h"
#include "winuser.h"
#include "commctrl.h"

#include "kernel/HandleTable.h"

namespace nimbrel::controls {

class ImageList {
public:
    ImageList(int width, int height);
    ~ImageList();
    ImageList(const ImageList&) = delete;
    ImageList& operator=(const ImageList&) = delete;

    int Width() const { return width_; }
    int Height() const { return height_; }
    int Count() const { return int(images_.size()); }

    // The index used, or -1 for an index out of range or a handle that is
    // not an icon.
    int Replace(int index, HICON icon);
    bool Remove(int index);
    bool Draw(int index, HDC dc, int x, int y, UINT style) const;
    HICON MakeIcon(int index) const;

    COLORREF background = CLR_NONE;

private:
    int width_;
    int height_;
    std::vector<HICON> images_;  // owned
};

// The handle table. Every function is safe from any thread.
using ImageListTable = kernel::HandleTable<std::unique_ptr<ImageList>>;
ImageListTable& ImageLists();
HIMAGELIST AddImageList(std::unique_ptr<ImageList> list);
bool DestroyImageList(HIMAGELIST handle);

// Runs `work` on the list while it cannot be destroyed; false for a handle
// that is not a live list.
template <typename Work>
bool WithImageList(HIMAGELIST handle, Work&& work)
{
    return ImageLists().With(handle, std::forward<Work>(work));
}

}  // namespace nimbrel::controls
