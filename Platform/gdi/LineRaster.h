// Lines of a pen on a raster. A line from (x0, y0) to (x1, y1) paints every
// pixel along it except the end point, so that lines joined end to start
// paint each pixel once. A pen of width w paints w pixels across the line:
// (w - 1) / 2 before the ideal pixel and the rest after it, so a two-pixel
// horizontal line at y covers rows y and y + 1.
#pragma once

#include <cstdint>

namespace nimbrel::gdi {

class Pen;
class Raster;

void DrawLine(Raster& raster, const Pen& pen, long long x0, long long y0, long long x1, long long y1);

}  // namespace nimbrel::gdi
