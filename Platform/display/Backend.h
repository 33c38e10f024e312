// Where the framebuffer goes when it changes. The headless backend keeps it
// in memory only (screenshots read it); a windowed backend shows it on the
// host's desktop. Present() is called on the thread that drew the frame.
#pragma once

#include <functional>
#include <memory>
#include <string>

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
// moves to another device. The sdl window is opened only by the first frame
// that shows windows (Present with FrameContent::Windows): until then a
// headless backend stands in for it.

// Puts another backend in place, kept across devices, and returns the one it
// replaces (null when none was chosen yet); null hands the choice back to
// the configuration.
std::unique_ptr<Backend> SetBackend(std::unique_ptr<Backend> backend);

// The backend in use (the headless stand-in while the sdl window waits for
// its first frame with windows).
Backend& CurrentBackend();

struct SdlOptions;

// Opens the window of display.backend sdl: null, with the reason in *error,
// when none opens.
using WindowBackendMaker = std::function<std::unique_ptr<Backend>(const SdlOptions& options, std::string* error)>;

// Puts another opener of the sdl window in place and returns the one it
// replaces (empty for the default, SdlBackend::Open); empty restores the
// default. The configuration still decides whether and when a window opens:
// a test sees when that happens without a window on the desktop.
WindowBackendMaker SetWindowBackendMaker(WindowBackendMaker maker);

}  // namespace nimbrel::display
