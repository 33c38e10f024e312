// Holders of the drawing objects the list views own: each deletes its object
// when it goes (fonts have their own holder in app/FontHolder.h).
#pragma once

#include <memory>
#include <type_traits>

#include "windows.h"
#include "commctrl.h"

struct PenDeleter {
    void operator()(HPEN pen) const { DeleteObject(pen); }
};
using PenHolder = std::unique_ptr<std::remove_pointer_t<HPEN>, PenDeleter>;

struct BrushDeleter {
    void operator()(HBRUSH brush) const { DeleteObject(brush); }
};
using BrushHolder = std::unique_ptr<std::remove_pointer_t<HBRUSH>, BrushDeleter>;

struct IconDeleter {
    void operator()(HICON icon) const { DestroyIcon(icon); }
};
using IconHolder = std::unique_ptr<std::remove_pointer_t<HICON>, IconDeleter>;

// Its images are removed before the list is destroyed.
struct ImageListDeleter {
    void operator()(HIMAGELIST list) const
    {
        ImageList_RemoveAll(list);
        ImageList_Destroy(list);
    }
};
using ImageListHolder = std::unique_ptr<std::remove_pointer_t<HIMAGELIST>, ImageListDeleter>;
