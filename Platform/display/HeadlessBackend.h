// The backend without a window: the framebuffer stays in memory, where
// screenshots and automation read it. It counts the frames presented so that
// a reader can tell that the screen changed.
#pragma once

#include <atomic>

#include "display/Backend.h"

namespace nimbrel::display {

class HeadlessBackend : public Backend {
public:
    const char* Name() const override { return "headless"; }
    void Present(const gdi::Surface& frame) override;
    unsigned long long Frames() const { return frames_.load(); }

private:
    std::atomic<unsigned long long> frames_{0};
};

}  // namespace nimbrel::display
