#include "display/SdlBackend.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstdio>
#include <exception>
#include <mutex>

#include "display/Input.h"
#include "display/SdlWindow.h"

namespace nimbrel::display {
namespace {

// How often the window looks for a new frame: about the refresh rate of a
// screen. Waking on a timer rather than on each Present keeps the program's
// threads away from SDL and folds a burst of frames into one upload.
constexpr int kRefreshMillis = 16;
// How long Open waits for the window's thread to report.
constexpr auto kStartupTimeout = std::chrono::seconds(20);

// SDL's video belongs to one thread of the process at a time.
std::atomic<bool> windowOpen{false};

enum class Startup { Pending, Open, Failed };

}  // namespace

struct SdlBackend::Shared {
    mutable std::mutex mutex;
    mutable std::condition_variable changed;
    Startup startup = Startup::Pending;
    std::string error;
    bool stop = false;

    gdi::Surface pending;  // the latest presented frame not yet taken by the window
    bool pendingNew = false;
    unsigned long long presented = 0;
    unsigned long long shown = 0;

    unsigned long long readsAsked = 0;
    unsigned long long readsDone = 0;
    std::optional<gdi::Surface> readback;  // of the read numbered readsDone
};

namespace {

void Deliver(const InputEvent& event)
{
    // The handler is the user area's; nothing it throws may end the window's thread.
    try {
        DeliverInput(event);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "nimbrel: input from the sdl window was lost: %s\n", e.what());
    } catch (...) {
        std::fprintf(stderr, "nimbrel: input from the sdl window was lost\n");
    }
}

// Hands every waiting event to the input handler; true when the window must
// be drawn again because the host uncovered or resized it.
bool PumpEvents(const SdlWindow& window)
{
    bool redraw = false;
    SDL_Event event;
    if (!SDL_WaitEventTimeout(&event, kRefreshMillis))
        return false;
    do {
        if (event.type == SDL_WINDOWEVENT &&
            (event.window.event == SDL_WINDOWEVENT_EXPOSED || event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED))
            redraw = true;
        if (auto input = TranslateEvent(event, window.Geometry()))
            Deliver(*input);
    } while (SDL_PollEvent(&event));
    return redraw;
}

// The end of the window's thread: SDL's global state (hints, the per-thread
// error text) is freed and the next window may open.
struct ThreadEnd {
    ~ThreadEnd()
    {
        SDL_Quit();
        SDL_TLSCleanup();
        windowOpen = false;
    }
};

void RunWindow(const std::shared_ptr<SdlBackend::Shared>& shared, SdlOptions options)
{
    ThreadEnd end;
    std::string error;
    auto window = SdlWindow::Open(options, &error);
    {
        std::lock_guard lock(shared->mutex);
        shared->startup = window ? Startup::Open : Startup::Failed;
        shared->error = error;
    }
    shared->changed.notify_all();
    if (!window)
        return;
    window->Draw(nullptr);

    gdi::Surface frame;  // the frame the window shows
    for (;;) {
        bool redraw = PumpEvents(*window);
        bool newFrame = false;
        unsigned long long frameNumber = 0;
        unsigned long long readNumber = 0;
        bool read = false;
        {
            std::lock_guard lock(shared->mutex);
            if (shared->stop)
                break;
            if (shared->pendingNew) {
                std::swap(frame, shared->pending);
                shared->pendingNew = false;
                newFrame = true;
            }
            frameNumber = shared->presented;
            readNumber = shared->readsAsked;
            read = readNumber > shared->readsDone;
        }
        if (newFrame)
            redraw = window->Upload(frame) || redraw;
        std::optional<gdi::Surface> pixels;
        if (read)
            pixels.emplace();
        if (redraw || read) {
            if (!window->Draw(pixels ? &*pixels : nullptr))
                pixels.reset();
        }
        {
            std::lock_guard lock(shared->mutex);
            if (shared->shown == frameNumber && !read)
                continue;
            shared->shown = frameNumber;
            if (read) {
                shared->readback = std::move(pixels);
                shared->readsDone = readNumber;
            }
        }
        shared->changed.notify_all();
    }
}

}  // namespace

std::unique_ptr<SdlBackend> SdlBackend::Open(const SdlOptions& options, std::string* error)
{
    std::string ignored;
    std::string& reason = error ? *error : ignored;
    if (options.width < 1 || options.height < 1 || options.scale < 1 || options.scale > 8) {
        reason = "the screen size or the scale is out of range";
        return nullptr;
    }
    if (windowOpen.exchange(true)) {
        reason = "this process already has an sdl window";
        return nullptr;
    }
    auto shared = std::make_shared<Shared>();
    std::thread thread;
    try {
        thread = std::thread(RunWindow, shared, options);
    } catch (const std::system_error& e) {
        windowOpen = false;
        reason = std::string("cannot start the window's thread: ") + e.what();
        return nullptr;
    }
    std::unique_lock lock(shared->mutex);
    const bool answered =
        shared->changed.wait_for(lock, kStartupTimeout, [&] { return shared->startup != Startup::Pending; });
    if (!answered) {
        // The host's display does not answer; the thread closes whatever it
        // opens once it gets there, and ends.
        shared->stop = true;
        lock.unlock();
        thread.detach();
        reason = "the host's display did not answer";
        return nullptr;
    }
    if (shared->startup == Startup::Failed) {
        reason = shared->error;
        lock.unlock();
        thread.join();
        return nullptr;
    }
    lock.unlock();
    return std::unique_ptr<SdlBackend>(new SdlBackend(std::move(shared), std::move(thread), options.scale));
}

SdlBackend::SdlBackend(std::shared_ptr<Shared> shared, std::thread thread, int scale)
    : shared_(std::move(shared)), thread_(std::move(thread)), scale_(scale)
{
}

SdlBackend::~SdlBackend()
{
    {
        std::lock_guard lock(shared_->mutex);
        shared_->stop = true;
    }
    thread_.join();
}

void SdlBackend::Present(const gdi::Surface& frame)
{
    std::lock_guard lock(shared_->mutex);
    shared_->pending.width = frame.width;
    shared_->pending.height = frame.height;
    shared_->pending.pixels.assign(frame.pixels.begin(), frame.pixels.end());
    shared_->pendingNew = true;
    ++shared_->presented;
}

unsigned long long SdlBackend::FramesPresented() const
{
    std::lock_guard lock(shared_->mutex);
    return shared_->presented;
}

unsigned long long SdlBackend::FramesShown() const
{
    std::lock_guard lock(shared_->mutex);
    return shared_->shown;
}

bool SdlBackend::WaitForFrame(unsigned long long count, std::chrono::milliseconds timeout) const
{
    std::unique_lock lock(shared_->mutex);
    return shared_->changed.wait_for(lock, timeout, [&] { return shared_->shown >= count; });
}

std::optional<gdi::Surface> SdlBackend::ReadWindow(std::chrono::milliseconds timeout) const
{
    std::unique_lock lock(shared_->mutex);
    const unsigned long long number = ++shared_->readsAsked;
    if (!shared_->changed.wait_for(lock, timeout, [&] { return shared_->readsDone >= number; }))
        return std::nullopt;
    return shared_->readback;
}

}  // namespace nimbrel::display
