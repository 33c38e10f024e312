// Creating, selecting, reading and deleting the drawing objects.
#include <algorithm>
#include <cstring>

#include "gdi/ApiGuard.h"
#include "gdi/Brush.h"
#include "gdi/DeviceMetrics.h"
#include "gdi/Font.h"
#include "gdi/Pen.h"
#include "gdi/StockObjects.h"
#include "wingdi.h"

using namespace nimbrel::gdi;

namespace {

// Follows the GetObject convention: a null buffer asks for the size of the record, otherwise as
// much as fits is copied and the number of bytes copied is returned. A size of 8 for a longer
// record copies its first 8 bytes and returns 8.
template <typename Record>
int CopyOut(const Record& record, int size, LPVOID buffer)
{
    // Tested before the size, so a size query works even when the caller passes 0.
    if (!buffer)
        return int(sizeof(Record));
    if (size <= 0)
        return Fail(0, ERROR_INVALID_PARAMETER);
    const int count = std::min(size, int(sizeof(Record)));
    std::memcpy(buffer, &record, std::size_t(count));
    return count;
}

// Pen::PaintsStep has patterns for dash and dot only and would paint any other style solid, so a
// style outside this list is refused instead of being drawn wrongly.
bool IsKnownPenStyle(int style)
{
    return style == PS_SOLID || style == PS_DASH || style == PS_DOT || style == PS_NULL;
}

}  // namespace

HGDIOBJ WINAPI GetStockObject(int object)
{
    return Guarded<HGDIOBJ>(nullptr, [&]() -> HGDIOBJ {
        // An unknown index and a stock font that could not be loaded both arrive here as null and
        // give the same error.
        const auto stock = StockObject(object);
        if (!stock)
            return Fail<HGDIOBJ>(nullptr, ERROR_INVALID_PARAMETER);
        return stock->Handle();
    });
}

HGDIOBJ WINAPI SelectObject(HDC dc, HGDIOBJ object)
{
    return Guarded<HGDIOBJ>(nullptr, [&]() -> HGDIOBJ {
        const auto context = LookupContext(dc);
        const auto selected = LookupObject(object);
        if (!context || !selected)
            return Fail<HGDIOBJ>(nullptr, ERROR_INVALID_HANDLE);
        const ObjectKind kind = selected->Kind();
        // An icon or device context handle is refused with the same error as an unknown handle.
        if (kind != ObjectKind::Font && kind != ObjectKind::Brush && kind != ObjectKind::Pen)
            return Fail<HGDIOBJ>(nullptr, ERROR_INVALID_HANDLE);
        return context->Select(selected);
    });
}

BOOL WINAPI DeleteObject(HGDIOBJ object)
{
    return Guarded<BOOL>(FALSE, [&]() -> BOOL {
        const auto found = LookupObject(object);
        if (!found)
            return Fail(FALSE, ERROR_INVALID_HANDLE);
        const ObjectKind kind = found->Kind();
        if (kind != ObjectKind::Font && kind != ObjectKind::Brush && kind != ObjectKind::Pen)
            return Fail(FALSE, ERROR_INVALID_HANDLE);
        // Comes before the selection test, so deleting a stock object reports success and removes
        // nothing, even while a context has it selected.
        if (found->IsStock())
            return TRUE;
        // A context still drawing with the object would lose it mid-paint.
        if (found->IsSelected())
            return Fail(FALSE, ERROR_BUSY);
        return RemoveObject(object) ? TRUE : Fail(FALSE, ERROR_INVALID_HANDLE);
    });
}

int WINAPI GetObjectW(HGDIOBJ object, int size, LPVOID buffer)
{
    return Guarded<int>(0, [&]() -> int {
        const auto found = LookupObject(object);
        if (!found)
            return Fail(0, ERROR_INVALID_HANDLE);
        switch (found->Kind()) {
        case ObjectKind::Font:
            return CopyOut(static_cast<const Font&>(*found).LogFont(), size, buffer);
        case ObjectKind::Brush: {
            const auto& brush = static_cast<const Brush&>(*found);
            // The hatch is reported as 0, because a brush here is only solid or hollow.
            return CopyOut(LOGBRUSH{brush.Style(), brush.Color(), 0}, size, buffer);
        }
        case ObjectKind::Pen: {
            const auto& pen = static_cast<const Pen&>(*found);
            // The width goes in x and y stays 0. The values are those the pen keeps, not those it
            // was asked for: a pen created with width 0 reads back as 1.
            return CopyOut(LOGPEN{pen.Style(), POINT{pen.Width(), 0}, pen.Color()}, size, buffer);
        }
        case ObjectKind::Icon:
        case ObjectKind::DeviceContext:
            break;
        }
        return Fail(0, ERROR_INVALID_HANDLE);
    });
}

// Unlike GetObjectW, this also answers for device contexts. Zero is the failure value, and an icon
// ends there too because it has no type code here.
DWORD WINAPI GetObjectType(HGDIOBJ object)
{
    return Guarded<DWORD>(0, [&]() -> DWORD {
        const auto found = LookupObject(object);
        if (!found)
            return Fail<DWORD>(0, ERROR_INVALID_HANDLE);
        switch (found->Kind()) {
        case ObjectKind::Font:
            return OBJ_FONT;
        case ObjectKind::Brush:
            return OBJ_BRUSH;
        case ObjectKind::Pen:
            return OBJ_PEN;
        case ObjectKind::DeviceContext:
            return OBJ_DC;
        case ObjectKind::Icon:
            break;
        }
        return Fail<DWORD>(0, ERROR_INVALID_HANDLE);
    });
}

HGDIOBJ WINAPI GetCurrentObject(HDC dc, UINT type)
{
    return Guarded<HGDIOBJ>(nullptr, [&]() -> HGDIOBJ {
        const auto context = LookupContext(dc);
        if (!context)
            return Fail<HGDIOBJ>(nullptr, ERROR_INVALID_HANDLE);
        // A known type with nothing selected falls through all the tests and ends in the same
        // parameter error as an unknown type.
        if (type == OBJ_FONT && context->SelectedFont())
            return context->SelectedFont()->Handle();
        if (type == OBJ_BRUSH && context->SelectedBrush())
            return context->SelectedBrush()->Handle();
        if (type == OBJ_PEN && context->SelectedPen())
            return context->SelectedPen()->Handle();
        return Fail<HGDIOBJ>(nullptr, ERROR_INVALID_PARAMETER);
    });
}

HFONT WINAPI CreateFontIndirectW(const LOGFONTW* logFont)
{
    return Guarded<HFONT>(nullptr, [&]() -> HFONT {
        if (!logFont)
            return Fail<HFONT>(nullptr, ERROR_INVALID_PARAMETER);
        auto font = Font::Create(*logFont, SystemFontHeight(ScreenDpi()));
        // A null font is reported as lack of memory, whatever kept it from being made.
        if (!font)
            return Fail<HFONT>(nullptr, ERROR_NOT_ENOUGH_MEMORY);
        return static_cast<HFONT>(InsertObject(std::move(font)));
    });
}

// Packs the loose arguments into a LOGFONTW and hands it to CreateFontIndirectW, so both entry
// points create fonts and report errors in the same way.
HFONT WINAPI CreateFontW(int height, int width, int escapement, int orientation, int weight, DWORD italic,
    DWORD underline, DWORD strikeOut, DWORD charSet, DWORD outPrecision, DWORD clipPrecision, DWORD quality,
    DWORD pitchAndFamily, LPCWSTR faceName)
{
    LOGFONTW logFont{};
    logFont.lfHeight = height;
    logFont.lfWidth = width;
    logFont.lfEscapement = escapement;
    logFont.lfOrientation = orientation;
    logFont.lfWeight = weight;
    // Any nonzero flag becomes 1. A plain cast to BYTE would keep the low byte only and turn 256
    // into 0.
    logFont.lfItalic = BYTE(italic ? 1 : 0);
    logFont.lfUnderline = BYTE(underline ? 1 : 0);
    logFont.lfStrikeOut = BYTE(strikeOut ? 1 : 0);
    logFont.lfCharSet = BYTE(charSet);
    logFont.lfOutPrecision = BYTE(outPrecision);
    logFont.lfClipPrecision = BYTE(clipPrecision);
    logFont.lfQuality = BYTE(quality);
    logFont.lfPitchAndFamily = BYTE(pitchAndFamily);
    // Copies at most LF_FACESIZE - 1 characters. The terminator is already there because logFont
    // starts zeroed, and a null name leaves the face name empty.
    for (int i = 0; faceName && i < LF_FACESIZE - 1 && faceName[i]; ++i)
        logFont.lfFaceName[i] = faceName[i];
    return CreateFontIndirectW(&logFont);
}

HBRUSH WINAPI CreateSolidBrush(COLORREF color)
{
    return Guarded<HBRUSH>(nullptr,
        [&]() { return static_cast<HBRUSH>(InsertObject(std::make_shared<Brush>(BS_SOLID, color))); });
}

HBRUSH WINAPI CreateBrushIndirect(const LOGBRUSH* logBrush)
{
    return Guarded<HBRUSH>(nullptr, [&]() -> HBRUSH {
        // Only solid and hollow brushes exist on this device.
        if (!logBrush || (logBrush->lbStyle != BS_SOLID && logBrush->lbStyle != BS_NULL))
            return Fail<HBRUSH>(nullptr, ERROR_INVALID_PARAMETER);
        return static_cast<HBRUSH>(InsertObject(std::make_shared<Brush>(logBrush->lbStyle, logBrush->lbColor)));
    });
}

// The width needs no check, since Pen raises anything below 1 to 1: widths 0 and -3 both give a
// one-pixel pen. A dashed or dotted pen wider than one pixel is accepted but paints every step.
HPEN WINAPI CreatePen(int style, int width, COLORREF color)
{
    return Guarded<HPEN>(nullptr, [&]() -> HPEN {
        if (!IsKnownPenStyle(style))
            return Fail<HPEN>(nullptr, ERROR_INVALID_PARAMETER);
        return static_cast<HPEN>(InsertObject(std::make_shared<Pen>(UINT(style), width, color)));
    });
}

HPEN WINAPI CreatePenIndirect(const LOGPEN* logPen)
{
    // The record is read right here, before CreatePen is entered, so null has to be refused first.
    if (!logPen)
        return Fail<HPEN>(nullptr, ERROR_INVALID_PARAMETER);
    return CreatePen(int(logPen->lopnStyle), logPen->lopnWidth.x, logPen->lopnColor);
}
