// The backend with a window on the host's desktop: the framebuffer scaled up
// with crisp square pixels, the keys and clicks on the window handed to the
// input handler. Every SDL call is made on the backend's own thread, which
// owns the window; the program's threads only copy frames into a buffer
// that the window picks up at its next refresh.
#pragma once

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include "display/Backend.h"

namespace nimbrel::display {

struct SdlOptions {
    int width = 240;  // framebuffer size
    int height = 320;
    int scale = 2;  // window pixels per framebuffer pixel, 1 to 8
    std::string title = "Nimbrel device";
    // The SDL video driver to use; empty takes $SDL_VIDEODRIVER, else the
    // desktop's (x11 with $DISPLAY, wayland with $WAYLAND_DISPLAY).
    std::string videoDriver;
};

class SdlBackend : public Backend {
public:
    // Opens the window, shown blank until the first frame. Null, with SDL's
    // reason in *error when given, when SDL cannot start or the window
    // cannot be made, or when this process already has an sdl window.
    static std::unique_ptr<SdlBackend> Open(const SdlOptions& options, std::string* error = nullptr);

    // Closes the window and ends its thread.
    ~SdlBackend() override;
    SdlBackend(const SdlBackend&) = delete;
    SdlBackend& operator=(const SdlBackend&) = delete;

    const char* Name() const override { return "sdl"; }
    // Copies the frame for the window and returns at once; frames presented
    // faster than the window refreshes replace each other.
    void Present(const gdi::Surface& frame) override;

    // Frames handed to Present so far, and the number of the latest of them
    // that the window has drawn.
    unsigned long long FramesPresented() const;
    unsigned long long FramesShown() const;
    // Waits until the window has drawn frame `count`; false after `timeout`.
    bool WaitForFrame(unsigned long long count, std::chrono::milliseconds timeout) const;

    // What the window shows, read back from its renderer once it has drawn
    // the latest presented frame: the framebuffer magnified by the scale.
    // Nullopt when the window did not answer within `timeout`.
    std::optional<gdi::Surface> ReadWindow(std::chrono::milliseconds timeout) const;

    int Scale() const { return scale_; }

    struct Shared;  // the state the window's thread and the program share

private:
    SdlBackend(std::shared_ptr<Shared> shared, std::thread thread, int scale);

    std::shared_ptr<Shared> shared_;
    std::thread thread_;
    int scale_;
};

}  // namespace nimbrel::display
