/*
 * Makes and caches the ready-made pens, brushes and fonts, and a brush for each system colour
 * asked for. A lookup takes the table's lock, returns the cached object if there is one, and
 * otherwise creates it, marks it as stock and registers it to give it a handle. That mark is what
 * makes DeleteObject leave it alone. Fonts are cached by index and DPI, everything else by index
 * alone.
 */
#include "gdi/StockObjects.h"

#include <algorithm>
#include <iterator>
#include <map>
#include <mutex>
#include <utility>

#include "gdi/DeviceMetrics.h"
#include "gdi/Font.h"
#include "gdi/Pen.h"

namespace nimbrel::gdi {
namespace {

struct StockTable {
    // Guards all three maps. It is held across creation too, so two threads asking for the same
    // object at once get one object, not two.
    std::mutex mutex;
    std::map<int, std::shared_ptr<GdiObject>> objects;
    std::map<std::pair<int, int>, std::shared_ptr<GdiObject>> fonts;  // (index, dpi)
    std::map<int, std::shared_ptr<Brush>> colorBrushes;
};

StockTable& Table()
{
    // Allocated once, on the first call, and never freed.
    static StockTable* table = new StockTable;  // outlives static destructors of other areas
    return *table;
}

template <typename T>
std::shared_ptr<T> Registered(std::shared_ptr<T> object)
{
    // Marked before it is inserted, so the object is already stock when its handle can first be
    // looked up and DeleteObject cannot remove it in between.
    object->MarkStock();
    InsertObject(object);
    return object;
}

// Runs with the table's lock held and leaves caching to StockObject. Font indexes do not get this
// far, because StockObject handles them first.
std::shared_ptr<GdiObject> MakeStock(int index)
{
    switch (index) {
    case WHITE_BRUSH:
        return Registered(std::make_shared<Brush>(BS_SOLID, RGB(255, 255, 255)));
    case LTGRAY_BRUSH:
        return Registered(std::make_shared<Brush>(BS_SOLID, RGB(192, 192, 192)));
    case GRAY_BRUSH:
        return Registered(std::make_shared<Brush>(BS_SOLID, RGB(128, 128, 128)));
    case DKGRAY_BRUSH:
        return Registered(std::make_shared<Brush>(BS_SOLID, RGB(64, 64, 64)));
    case BLACK_BRUSH:
        return Registered(std::make_shared<Brush>(BS_SOLID, RGB(0, 0, 0)));
    case NULL_BRUSH:
        return Registered(std::make_shared<Brush>(BS_NULL, RGB(0, 0, 0)));
    case WHITE_PEN:
        return Registered(std::make_shared<Pen>(PS_SOLID, 1, RGB(255, 255, 255)));
    case BLACK_PEN:
        return Registered(std::make_shared<Pen>(PS_SOLID, 1, RGB(0, 0, 0)));
    case NULL_PEN:
        return Registered(std::make_shared<Pen>(PS_NULL, 1, RGB(0, 0, 0)));
    default:
        return nullptr;
    }
}

void SetFaceName(LOGFONTW& logFont, std::u16string_view name)
{
    // Cuts the name to leave room for the terminator in the fixed-size array.
    const std::size_t count = std::min<std::size_t>(name.size(), LF_FACESIZE - 1);
    std::copy_n(name.data(), count, logFont.lfFaceName);
    logFont.lfFaceName[count] = u'\0';
}

}  // namespace

// Depends only on its arguments and the system font height, and touches no table, so it needs no
// lock. All variable-pitch indexes give the same record, and so do all fixed-pitch ones.
std::optional<LOGFONTW> StockLogFont(int index, int dpi)
{
    const bool fixed = index == OEM_FIXED_FONT || index == ANSI_FIXED_FONT || index == SYSTEM_FIXED_FONT;
    const bool variable = index == ANSI_VAR_FONT || index == SYSTEM_FONT || index == DEVICE_DEFAULT_FONT ||
        index == DEFAULT_GUI_FONT;
    if (!fixed && !variable)
        return std::nullopt;
    LOGFONTW logFont{};
    logFont.lfHeight = SystemFontHeight(dpi);
    logFont.lfWeight = FW_NORMAL;
    logFont.lfCharSet = DEFAULT_CHARSET;
    logFont.lfOutPrecision = OUT_DEFAULT_PRECIS;
    logFont.lfClipPrecision = CLIP_DEFAULT_PRECIS;
    logFont.lfQuality = DEFAULT_QUALITY;
    logFont.lfPitchAndFamily = fixed ? (FIXED_PITCH | FF_MODERN) : (VARIABLE_PITCH | FF_SWISS);
    SetFaceName(logFont, fixed ? u"DejaVu Sans Mono" : u"DejaVu Sans");
    return logFont;
}

std::shared_ptr<GdiObject> StockObject(int index)
{
    auto& table = Table();
    // Read once, so the font's height and its cache key are based on the same DPI even if the
    // screen's changes meanwhile.
    const int dpi = ScreenDpi();
    std::lock_guard lock(table.mutex);
    if (const auto logFont = StockLogFont(index, dpi)) {
        // After a change from 96 to 144 DPI, SYSTEM_FONT gets a second entry. The first stays
        // cached, so its handle remains valid for contexts that still use it.
        const auto key = std::make_pair(index, dpi);
        if (const auto it = table.fonts.find(key); it != table.fonts.end())
            return it->second;
        auto font = Font::Create(*logFont, logFont->lfHeight);
        // A failure is not cached, so the next call tries to load the font again.
        if (!font)
            return nullptr;
        Registered(font);
        table.fonts.emplace(key, font);
        return font;
    }
    if (const auto it = table.objects.find(index); it != table.objects.end())
        return it->second;
    auto object = MakeStock(index);
    // Unknown indexes give null and are not stored, so they cannot fill the map.
    if (object)
        table.objects.emplace(index, object);
    return object;
}

std::optional<COLORREF> SystemColor(int index)
{
    // The device's colour scheme: white windows with dark text, a blue
    // highlight, a deep blue caption and light grey-blue separators.
    static const COLORREF colors[] = {
        RGB(226, 230, 236),  // COLOR_SCROLLBAR
        RGB(44, 82, 140),    // COLOR_BACKGROUND
        RGB(22, 58, 122),    // COLOR_ACTIVECAPTION
        RGB(112, 124, 146),  // COLOR_INACTIVECAPTION
        RGB(247, 248, 251),  // COLOR_MENU
        RGB(255, 255, 255),  // COLOR_WINDOW
        RGB(96, 104, 118),   // COLOR_WINDOWFRAME
        RGB(24, 28, 36),     // COLOR_MENUTEXT
        RGB(24, 28, 36),     // COLOR_WINDOWTEXT
        RGB(255, 255, 255),  // COLOR_CAPTIONTEXT
        RGB(150, 160, 176),  // COLOR_ACTIVEBORDER
        RGB(190, 196, 206),  // COLOR_INACTIVEBORDER
        RGB(204, 210, 220),  // COLOR_APPWORKSPACE
        RGB(36, 100, 200),   // COLOR_HIGHLIGHT
        RGB(255, 255, 255),  // COLOR_HIGHLIGHTTEXT
        RGB(214, 220, 230),  // COLOR_BTNFACE
        RGB(140, 150, 166),  // COLOR_BTNSHADOW
        RGB(128, 134, 144),  // COLOR_GRAYTEXT
        RGB(24, 28, 36),     // COLOR_BTNTEXT
        RGB(214, 220, 230),  // COLOR_INACTIVECAPTIONTEXT
        RGB(255, 255, 255),  // COLOR_BTNHIGHLIGHT
        RGB(60, 66, 78),     // COLOR_3DDKSHADOW
        RGB(234, 237, 242),  // COLOR_3DLIGHT
        RGB(24, 28, 36),     // COLOR_INFOTEXT
        RGB(255, 250, 220),  // COLOR_INFOBK
        RGB(255, 255, 255),  // COLOR_STATIC
        RGB(24, 28, 36),     // COLOR_STATICTEXT
        RGB(58, 112, 196),   // COLOR_GRADIENTACTIVECAPTION
        RGB(150, 162, 184),  // COLOR_GRADIENTINACTIVECAPTION
    };
    // The table's position is the colour index, so entries must stay in the order of the COLOR_
    // constants, with no gaps.
    if (index < 0 || index >= int(std::size(colors)))
        return std::nullopt;
    return colors[index];
}

std::shared_ptr<Brush> SystemColorBrush(int index)
{
    const auto color = SystemColor(index);
    // An unknown index leaves before the lock is taken or the table touched.
    if (!color)
        return nullptr;
    auto& table = Table();
    std::lock_guard lock(table.mutex);
    if (const auto it = table.colorBrushes.find(index); it != table.colorBrushes.end())
        return it->second;
    auto brush = Registered(std::make_shared<Brush>(BS_SOLID, *color));
    // Keyed by index, not by colour: COLOR_WINDOW and COLOR_CAPTIONTEXT are both white but get
    // separate brushes and handles.
    table.colorBrushes.emplace(index, brush);
    return brush;
}

}  // namespace nimbrel::gdi
