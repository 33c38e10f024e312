#include "display/SdlWindow.h"

#include <algorithm>
#include <cstdlib>

#include "display/SdlBackend.h"

namespace nimbrel::display {
namespace {

std::string SdlError(const char* what)
{
    return std::string(what) + ": " + SDL_GetError();
}

bool IsSet(const char* variable)
{
    const char* value = std::getenv(variable);
    return value && *value;
}

// The SDL video drivers to try: the one asked for, else those of the
// desktop the process runs in. Without one SDL would settle for a window
// that nobody sees (its offscreen driver); empty then, and the screen stays
// headless.
std::string VideoDrivers(const SdlOptions& options)
{
    if (!options.videoDriver.empty())
        return options.videoDriver;
    if (IsSet("SDL_VIDEODRIVER"))
        return std::getenv("SDL_VIDEODRIVER");
    std::string drivers;
    if (IsSet("DISPLAY"))
        drivers = "x11";
    if (IsSet("WAYLAND_DISPLAY"))
        drivers += drivers.empty() ? "wayland" : ",wayland";
    return drivers;
}

}  // namespace

SdlWindow::Video::~Video()
{
    if (!started)
        return;
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

std::unique_ptr<SdlWindow> SdlWindow::Open(const SdlOptions& options, std::string* error)
{
    // The program keeps its own signal handling and the host its screen
    // saver; closing the window is a request to the program, not a quit.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
    SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
    // Drawn in memory and copied to the window: a phone screen needs no
    // graphics driver, and the pixels read back are exactly those drawn.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    const std::string drivers = VideoDrivers(options);
    if (drivers.empty()) {
        *error = "no desktop to open a window on (neither DISPLAY nor WAYLAND_DISPLAY is set)";
        return nullptr;
    }
    SDL_SetHint(SDL_HINT_VIDEODRIVER, drivers.c_str());
    std::unique_ptr<SdlWindow> window(new SdlWindow);
    window->video_.started = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
    // The driver hint is for this window only; a later one chooses again.
    SDL_ResetHint(SDL_HINT_VIDEODRIVER);
    if (!window->video_.started) {
        *error = SdlError("cannot start SDL video");
        return nullptr;
    }
    window->scale_ = options.scale;
    window->window_.reset(SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                           options.width * options.scale, options.height * options.scale,
                                           SDL_WINDOW_SHOWN));
    if (!window->window_) {
        *error = SdlError("cannot open the window");
        return nullptr;
    }
    window->renderer_ = MakeRenderer(window->window_.get());
    if (!window->renderer_) {
        *error = SdlError("cannot draw in the window");
        return nullptr;
    }
    if (!window->MakeTexture(options.width, options.height)) {
        *error = SdlError("cannot hold the screen");
        return nullptr;
    }
    return window;
}

SdlWindow::~SdlWindow() = default;

std::unique_ptr<SDL_Renderer, SdlWindow::RendererDeleter> SdlWindow::MakeRenderer(SDL_Window* window)
{
    std::unique_ptr<SDL_Renderer, RendererDeleter> renderer(SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE));
    if (renderer)
        return renderer;
    // A host whose windows cannot take a plain framebuffer (a Wayland
    // session) draws through its graphics driver instead.
    SDL_ResetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION);
    renderer.reset(SDL_CreateRenderer(window, -1, 0));
    return renderer;
}

bool SdlWindow::MakeTexture(int width, int height)
{
    texture_.reset(SDL_CreateTexture(renderer_.get(), SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING, width, height));
    if (!texture_)
        return false;
    // Square, sharp pixels: the screen is meant to be read, not smoothed.
    SDL_SetTextureScaleMode(texture_.get(), SDL_ScaleModeNearest);
    geometry_.width = width;
    geometry_.height = height;
    return true;
}

bool SdlWindow::Upload(const gdi::Surface& frame)
{
    if (frame.width < 1 || frame.height < 1 || frame.pixels.size() != std::size_t(frame.width) * frame.height)
        return false;
    if (frame.width != geometry_.width || frame.height != geometry_.height) {
        if (!MakeTexture(frame.width, frame.height))
            return false;
        SDL_SetWindowSize(window_.get(), frame.width * scale_, frame.height * scale_);
    }
    // Surface pixels are 0x00RRGGBB words, which is what RGB888 holds.
    return SDL_UpdateTexture(texture_.get(), nullptr, frame.pixels.data(), frame.width * 4) == 0;
}

bool SdlWindow::Draw(gdi::Surface* readback)
{
    int outputWidth = 0;
    int outputHeight = 0;
    SDL_GetRendererOutputSize(renderer_.get(), &outputWidth, &outputHeight);
    const int fit = std::min(outputWidth / geometry_.width, outputHeight / geometry_.height);
    geometry_.scale = std::clamp(fit, 1, scale_);
    geometry_.left = (outputWidth - geometry_.width * geometry_.scale) / 2;
    geometry_.top = (outputHeight - geometry_.height * geometry_.scale) / 2;
    const SDL_Rect target{geometry_.left, geometry_.top, geometry_.width * geometry_.scale,
                          geometry_.height * geometry_.scale};
    SDL_SetRenderDrawColor(renderer_.get(), 0, 0, 0, 255);
    SDL_RenderClear(renderer_.get());
    SDL_RenderCopy(renderer_.get(), texture_.get(), nullptr, &target);
    bool read = true;
    if (readback) {
        readback->width = outputWidth;
        readback->height = outputHeight;
        readback->pixels.assign(std::size_t(outputWidth) * outputHeight, 0);
        read = SDL_RenderReadPixels(renderer_.get(), nullptr, SDL_PIXELFORMAT_RGB888, readback->pixels.data(),
                                    outputWidth * 4) == 0;
        for (auto& pixel : readback->pixels)
            pixel &= 0x00FFFFFF;
    }
    SDL_RenderPresent(renderer_.get());
    return read;
}

}  // namespace nimbrel::display
