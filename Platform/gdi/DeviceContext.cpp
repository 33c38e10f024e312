/*
 * Keeps the drawing state of one context: the selected font, brush and pen, the origin and the
 * clip. Construction, Select and destruction all change the selected objects through Replace,
 * which keeps their selection counts balanced. Callers draw in logical coordinates; these are
 * shifted by the origin and clamped, and MakeRaster confines the drawing to the clip.
 */
#include "gdi/DeviceContext.h"

#include <algorithm>

#include "gdi/StockObjects.h"

namespace nimbrel::gdi {
namespace {

template <typename T>
void* Replace(std::shared_ptr<T>& slot, const std::shared_ptr<T>& object)
{
    // Read before the slot changes, as the assignment below may release the last reference to the
    // old object.
    void* previous = slot ? slot->Handle() : nullptr;
    // Added before the old selection is removed, so selecting the same object again takes its
    // count from 1 to 2 and back, never through 0.
    if (object)
        object->AddSelection();
    if (slot)
        slot->RemoveSelection();
    slot = object;
    return previous;
}

}  // namespace

LONG ClampCoordinate(long long value)
{
    // Keeps results well inside a 32-bit LONG: 2147483647 shifted by 10 becomes 1073741824 instead
    // of wrapping.
    return LONG(std::clamp<long long>(value, -(1LL << 30), 1LL << 30));
}

DeviceContext::DeviceContext(Surface* surface, POINT origin, RECT clip, TextRecorder* recorder)
    : surface_(surface), origin_(origin), clip_(clip), recorder_(recorder)
{
    Replace(font_, std::dynamic_pointer_cast<Font>(StockObject(SYSTEM_FONT)));
    Replace(brush_, std::dynamic_pointer_cast<Brush>(StockObject(WHITE_BRUSH)));
    Replace(pen_, std::dynamic_pointer_cast<Pen>(StockObject(BLACK_PEN)));
}

DeviceContext::~DeviceContext()
{
    // An empty replacement gives up the selection, so objects that outlive the context do not stay
    // counted as selected.
    Replace(font_, std::shared_ptr<Font>());
    Replace(brush_, std::shared_ptr<Brush>());
    Replace(pen_, std::shared_ptr<Pen>());
}

void* DeviceContext::Select(const std::shared_ptr<GdiObject>& object)
{
    // The object must not be null, and its Kind must match its real type, because the casts below
    // are unchecked.
    switch (object->Kind()) {
    case ObjectKind::Font:
        return Replace(font_, std::static_pointer_cast<Font>(object));
    case ObjectKind::Brush:
        return Replace(brush_, std::static_pointer_cast<Brush>(object));
    case ObjectKind::Pen:
        return Replace(pen_, std::static_pointer_cast<Pen>(object));
    case ObjectKind::Icon:
    case ObjectKind::DeviceContext:
        break;
    }
    return nullptr;
}

void DeviceContext::Record(const DrawnText& text) const
{
    if (recorder_)
        recorder_->Record(text);
}

RECT DeviceContext::Clip() const
{
    if (!surface_)
        return RECT{0, 0, 0, 0};
    // Applied on each call, as the stored clip may reach beyond the surface.
    return Intersect(clip_, SurfaceBounds(*surface_));
}

long long DeviceContext::SurfaceX(long long x) const
{
    return ClampCoordinate(x + origin_.x);
}

long long DeviceContext::SurfaceY(long long y) const
{
    return ClampCoordinate(y + origin_.y);
}

RECT DeviceContext::ToSurface(const RECT& logical) const
{
    return RECT{LONG(SurfaceX(logical.left)), LONG(SurfaceY(logical.top)), LONG(SurfaceX(logical.right)),
        LONG(SurfaceY(logical.bottom))};
}

RECT DeviceContext::ToLogical(const RECT& surface) const
{
    // Widened to long long so that the subtraction cannot overflow before the clamp.
    return RECT{ClampCoordinate(LONG(surface.left) - (long long)origin_.x),
        ClampCoordinate(LONG(surface.top) - (long long)origin_.y),
        ClampCoordinate(LONG(surface.right) - (long long)origin_.x),
        ClampCoordinate(LONG(surface.bottom) - (long long)origin_.y)};
}

Raster DeviceContext::MakeRaster() const
{
    static Surface empty;
    // Without a surface, Clip is empty too, so the shared placeholder comes with an empty clip.
    return Raster(surface_ ? *surface_ : empty, Clip());
}

Raster DeviceContext::MakeRaster(const RECT& limitLogical) const
{
    static Surface empty;
    return Raster(surface_ ? *surface_ : empty, Intersect(Clip(), ToSurface(limitLogical)));
}

}  // namespace nimbrel::gdi
