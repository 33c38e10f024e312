/*
 * Counts each presented frame without reading or keeping the surface.
 */
#include "display/HeadlessBackend.h"

namespace nimbrel::display {

void HeadlessBackend::Present(const gdi::Surface&)
{
    ++frames_;
}

}  // namespace nimbrel::display
