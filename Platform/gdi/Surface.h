// Pixel surfaces and the device contexts that draw on them. The user area
// makes a device context for a window on the process's screen surface; gdi
// itself knows nothing of windows.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "windef.h"

namespace nimbrel::gdi {

// 32-bit pixels 0x00RRGGBB, rows top to bottom.
struct Surface {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels;

    Surface() = default;
    Surface(int w, int h, std::uint32_t fill = 0x00FFFFFF) : width(w), height(h), pixels(std::size_t(w) * h, fill) {}
};

// One text drawn through a device context: what automation and tests read
// to see what a window showed at its last paint.
struct DrawnText {
    std::u16string text;       // as drawn (after ellipsis shortening)
    RECT rect;                 // where it was drawn, in the context's logical coordinates
    LONG fontHeight;           // cell height in pixels of the selected font
    LONG fontWeight;           // 400 normal, 700 bold
    bool strikeOut;
    COLORREF color;
};

// Receives the texts a device context draws.
class TextRecorder {
public:
    virtual ~TextRecorder() = default;
    virtual void Record(const DrawnText& text) = 0;
};

// A device context on a surface: logical (0,0) is at `origin` on the surface,
// and nothing is drawn outside `clip` (surface coordinates) or the surface.
// `recorder` may be null; it receives every text the context draws that is
// at least partly inside the clip (DrawTextW: one record per call, wrapped
// lines joined by a blank; ExtTextOutW/TextOutW: one per call). The context
// starts with the system font, the white brush and the black pen, black text
// on a white background in opaque mode, at position (0,0). Null for a null
// surface. The surface must outlive the context; the context belongs to the
// caller until DestroyDeviceContext, which releases the objects selected in
// it (they can then be deleted).
HDC CreateDeviceContext(Surface* surface, POINT origin, RECT clip, TextRecorder* recorder);
void DestroyDeviceContext(HDC dc);

// Narrows the clip of an existing context (for a paint limited to an update
// region); the rectangle is in surface coordinates.
void SetDeviceContextClip(HDC dc, RECT clip);

// An icon from 32-bit pixels 0xAARRGGBB (alpha 0 is transparent), rows top
// to bottom. DrawIconEx draws it; DestroyIcon frees it. Null when the size is
// not positive or memory runs out.
HICON CreateIconFromPixels(int width, int height, const std::uint32_t* argb);

// The size and pixels of an icon made by CreateIconFromPixels (any of the
// outputs may be null), for image lists that keep their own copies; false
// for a handle that is not an icon.
bool GetIconPixels(HICON icon, int* width, int* height, std::vector<std::uint32_t>* argb);

}  // namespace nimbrel::gdi
