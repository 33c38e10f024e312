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

// The device's configuration chooses the backend (display.backend: headless,
// the default, or sdl, which falls back to headless with a note on standard
// error when no window can be opened); it is chosen again when the process
// moves to another device.

// Puts another backend in place, kept across devices, and returns the one it
// replaces (null when none was chosen yet); null hands the choice back to
// the configuration.
std::unique_ptr<Backend> SetBackend(std::unique_ptr<Backend> backend);

// The backend in use.
Backend& CurrentBackend();

}  // namespace nimbrel::display
