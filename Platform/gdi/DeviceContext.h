// A device context: a surface, where its logical (0, 0) lies on it, the clip
// (surface coordinates), the selected font, brush and pen, the text and
// background colours and mode, and the current position of line drawing.
#pragma once

#include <memory>

#include "gdi/Brush.h"
#include "gdi/Font.h"
#include "gdi/GdiObject.h"
#include "gdi/Pen.h"
#include "gdi/Raster.h"
#include "gdi/Surface.h"

namespace nimbrel::gdi {

class DeviceContext : public GdiObject {
public:
    DeviceContext(Surface* surface, POINT origin, RECT clip, TextRecorder* recorder);
    ~DeviceContext() override;

    ObjectKind Kind() const override { return ObjectKind::DeviceContext; }

    // Puts an object into the context and returns the handle of the object of
    // the same kind that was selected before (null when there was none).
    void* Select(const std::shared_ptr<GdiObject>& object);

    const std::shared_ptr<Font>& SelectedFont() const { return font_; }
    const std::shared_ptr<Brush>& SelectedBrush() const { return brush_; }
    const std::shared_ptr<Pen>& SelectedPen() const { return pen_; }

    COLORREF textColor = 0x000000;
    COLORREF backgroundColor = 0xFFFFFF;
    int backgroundMode = OPAQUE;
    POINT position{0, 0};

    TextRecorder* Recorder() const { return recorder_; }
    void Record(const DrawnText& text) const;

    // The clip in surface coordinates, narrowed to the surface.
    RECT Clip() const;
    void SetClip(const RECT& clip) { clip_ = clip; }

    // Logical to surface coordinates. Values far outside any surface are
    // clamped so that the arithmetic cannot overflow.
    long long SurfaceX(long long x) const;
    long long SurfaceY(long long y) const;
    RECT ToSurface(const RECT& logical) const;
    RECT ToLogical(const RECT& surface) const;

    // Painting inside the clip, further narrowed to `limit` (logical) when given.
    Raster MakeRaster() const;
    Raster MakeRaster(const RECT& limitLogical) const;

private:
    Surface* surface_;
    POINT origin_;
    RECT clip_;
    TextRecorder* recorder_;
    std::shared_ptr<Font> font_;
    std::shared_ptr<Brush> brush_;
    std::shared_ptr<Pen> pen_;
};

// Clamps a coordinate into the range every drawing computation can take.
LONG ClampCoordinate(long long value);

}  // namespace nimbrel::gdi
