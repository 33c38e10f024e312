// Where the framebuffer goes when it changes. The headless backend keeps it
// in memory only (screenshots read it); a windowed backend shows it on the
// host's desktop. Present() is called on the thread that drew the frame.
#pragma once

#include <memory>

#include "gdi/Surface.h"

namespace nimbrel::display {

class Backend {
public:
    virtual ~Backend() = default;
    virtual const char* Name() const = 0;
    // The framebuffer changed; `frame` is valid for the duration of the call.
    virtual void Present(const gdi::Surface& frame) = 0;
};

// Puts another backend in place and returns the one it replaces; null puts
// the headless backend back.
std::unique_ptr<Backend> SetBackend(std::unique_ptr<Backend> backend);

// The backend in use (the headless one unless another was set).
Backend& CurrentBackend();

}  // namespace nimbrel::display
