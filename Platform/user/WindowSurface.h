// The pixels of a top-level window and its children. Each top-level window
// is painted into a surface of its own, and the screen is composed from
// them in z-order, so a window painting behind another one never shows
// through it. A surface in use by a device context is not read: the
// composition waits for the next quiet moment instead.
#pragma once

#include <cstdint>
#include <mutex>

#include "gdi/Surface.h"

namespace nimbrel::user {

class WindowSurface {
public:
    // A device context begins drawing: the surface gets the window's size
    // first when nobody draws on it.
    gdi::Surface* Acquire(int width, int height);
    void Release();

    // True while a device context draws on it. Contexts are made and
    // released under the user lock, so this holds while the lock is held.
    bool Busy();

    // Copies the part of the surface at (sourceX, sourceY) of the given size
    // to (x, y) on the screen surface; false (nothing copied) while a device
    // context draws on it.
    bool CopyTo(gdi::Surface& screen, int x, int y, int sourceX, int sourceY, int width, int height);

private:
    std::mutex mutex_;
    gdi::Surface surface_;
    int users_ = 0;
};

}  // namespace nimbrel::user
