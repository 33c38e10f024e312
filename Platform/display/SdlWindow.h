// The SDL side of the sdl backend: the video subsystem, the window, its
// renderer and the texture holding the framebuffer. Every call must come
// from the one thread that opened it.
#pragma once

#include <SDL.h>

#include <memory>
#include <string>

#include "display/SdlEvents.h"
#include "gdi/Surface.h"

namespace nimbrel::display {

struct SdlOptions;

class SdlWindow {
public:
    // Starts SDL's video and opens the window; null with SDL's reason in
    // *error when either fails.
    static std::unique_ptr<SdlWindow> Open(const SdlOptions& options, std::string* error);
    ~SdlWindow();
    SdlWindow(const SdlWindow&) = delete;
    SdlWindow& operator=(const SdlWindow&) = delete;

    // Where the screen was drawn last, for turning clicks into taps.
    const WindowGeometry& Geometry() const { return geometry_; }

    // Takes the frame's pixels for the next Draw. A frame of another size
    // resizes the window; false when its texture cannot be made.
    bool Upload(const gdi::Surface& frame);

    // Draws the last uploaded frame magnified by the largest whole factor
    // that fits (the configured one unless the window was made smaller) and
    // shows it. With `readback`, the drawn window pixels are read into it
    // first; false when they cannot be read.
    bool Draw(gdi::Surface* readback);

private:
    struct Video {
        bool started = false;
        ~Video();
    };
    struct WindowDeleter {
        void operator()(SDL_Window* window) const { SDL_DestroyWindow(window); }
    };
    struct RendererDeleter {
        void operator()(SDL_Renderer* renderer) const { SDL_DestroyRenderer(renderer); }
    };
    struct TextureDeleter {
        void operator()(SDL_Texture* texture) const { SDL_DestroyTexture(texture); }
    };

    SdlWindow() = default;
    static std::unique_ptr<SDL_Renderer, RendererDeleter> MakeRenderer(SDL_Window* window);
    bool MakeTexture(int width, int height);

    // Declared in the order of creation, so that they are destroyed in reverse.
    Video video_;
    std::unique_ptr<SDL_Window, WindowDeleter> window_;
    std::unique_ptr<SDL_Renderer, RendererDeleter> renderer_;
    std::unique_ptr<SDL_Texture, TextureDeleter> texture_;
    int scale_ = 1;  // the configured magnification
    WindowGeometry geometry_;
};

}  // namespace nimbrel::display
