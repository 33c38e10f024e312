// The stock objects of GetStockObject and the brushes of the system colours.
// They are made on first use and never deleted. The system font depends on
// the screen's DPI, so each DPI in use has its own stock fonts.
#pragma once

#include <memory>
#include <optional>

#include "gdi/Brush.h"
#include "gdi/GdiObject.h"
#include "wingdi.h"

namespace nimbrel::gdi {

// Null for an index without a stock object, or a stock font when no font
// file can be loaded.
std::shared_ptr<GdiObject> StockObject(int index);

// The LOGFONT of a stock font at a DPI; nothing for an index that is not a font.
std::optional<LOGFONTW> StockLogFont(int index, int dpi);

// The system colours (GetSysColor) and their brushes; nothing / null for an
// unknown index.
std::optional<COLORREF> SystemColor(int index);
std::shared_ptr<Brush> SystemColorBrush(int index);

}  // namespace nimbrel::gdi
