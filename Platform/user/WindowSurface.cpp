/*
 * Lends a window's pixel surface to those who draw on it and copies it to the screen when nobody
 * does. The pointer from Acquire is used outside the mutex, so the user count is what protects the
 * pixels: each Acquire needs one Release.
 */
#include "user/WindowSurface.h"

#include <algorithm>

namespace nimbrel::user {

gdi::Surface* WindowSurface::Acquire(int width, int height)
{
    std::lock_guard lock(mutex_);
    width = std::max(width, 0);
    height = std::max(height, 0);
    // Replacing the surface while it is in use would pull the pixels from under another user, so a
    // new size waits until the count is 0.
    if (users_ == 0 && (surface_.width != width || surface_.height != height))
        surface_ = gdi::Surface(width, height);
    ++users_;
    return &surface_;
}

void WindowSurface::Release()
{
    std::lock_guard lock(mutex_);
    if (users_ > 0)
        --users_;
}

bool WindowSurface::Busy()
{
    std::lock_guard lock(mutex_);
    return users_ > 0;
}

bool WindowSurface::CopyTo(gdi::Surface& screen, int x, int y, int sourceX, int sourceY, int width, int height)
{
    std::lock_guard lock(mutex_);
    if (users_ > 0)
        return false;
    width = std::min({width, surface_.width - sourceX, screen.width - x});
    height = std::min({height, surface_.height - sourceY, screen.height - y});
    // An empty or out-of-range part counts as done, so the caller need not retry.
    if (width <= 0 || height <= 0 || sourceX < 0 || sourceY < 0 || x < 0 || y < 0)
        return true;
    for (int row = 0; row < height; ++row) {
        const auto from = surface_.pixels.begin() + std::ptrdiff_t(sourceY + row) * surface_.width + sourceX;
        std::copy(from, from + width, screen.pixels.begin() + std::ptrdiff_t(y + row) * screen.width + x);
    }
    return true;
}

}  // namespace nimbrel::user
