// The screen's window on the host's desktop (display.backend sdl, its opener
// replaced by the test so that nothing appears) opens at the first composed
// frame that shows a window: a process whose windows all stay hidden, as a
// hidden run's do, opens none, not even when the caption's clock moves on.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "windows.h"

#include "ScriptedWindow.h"
#include "device/Clock.h"
#include "device/Config.h"
#include "display/Backend.h"
#include "display/HeadlessBackend.h"
#include "support/TempDevice.h"
#include "user/Compositor.h"

namespace nimbrel::test {
namespace {

class DesktopWindow : public display::Backend {
public:
    explicit DesktopWindow(int* frames) : frames_(frames) {}
    const char* Name() const override { return "desktop"; }
    void Present(const gdi::Surface&) override { ++*frames_; }

private:
    int* frames_;
};

class ScreenWindowTest : public ::testing::Test {
protected:
    ScreenWindowTest()
    {
        display::SetWindowBackendMaker([this](const display::SdlOptions&, std::string*) {
            ++opened_;
            return std::make_unique<DesktopWindow>(&frames_);
        });
        device::SetConfig("display.backend", "sdl");
    }
    ~ScreenWindowTest() override
    {
        DestroyThreadWindows();
        display::SetBackend(nullptr);
        display::SetWindowBackendMaker(nullptr);
    }

    // Handles everything waiting, painting included, then composes.
    static void Settle()
    {
        MSG message;
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE))
            DispatchMessageW(&message);
        ASSERT_TRUE(user::ComposeScreen());
    }

    TempDevice device_;
    int opened_ = 0;
    int frames_ = 0;  // shown in the desktop window
};

TEST_F(ScreenWindowTest, HiddenWindowsOpenNoneAndTheFirstShownOneOpensIt)
{
    const HWND main = CreateScripted(nullptr, WS_POPUP);
    const HWND offScreen = CreateScripted(nullptr, WS_POPUP | WS_VISIBLE, nullptr, 0, RECT{300, 400, 340, 440});
    ASSERT_TRUE(main && offScreen);
    Settle();
    EXPECT_EQ(opened_, 0) << "nothing of the windows is on the screen";
    const auto* standIn = dynamic_cast<const display::HeadlessBackend*>(&display::CurrentBackend());
    ASSERT_NE(standIn, nullptr) << display::CurrentBackend().Name();
    EXPECT_GT(standIn->Frames(), 0u) << "the frames went to memory";

    ShowWindow(main, SW_SHOW);
    Settle();
    EXPECT_EQ(opened_, 1);
    EXPECT_EQ(frames_, 1);

    // Hidden again, the window stays open and is shown what is left.
    ShowWindow(main, SW_HIDE);
    Settle();
    EXPECT_EQ(opened_, 1);
    EXPECT_EQ(frames_, 2);
}

TEST_F(ScreenWindowTest, TheCaptionClockOfAHiddenRunOpensNone)
{
    device::FreezeClock();
    const HWND main = CreateScripted(nullptr, WS_POPUP);
    ASSERT_NE(main, nullptr);
    Settle();
    const auto& standIn = dynamic_cast<const display::HeadlessBackend&>(display::CurrentBackend());
    // What a thread's idle work does while the run waits for its message.
    const auto idleWork = [] {
        user::Lock lock(user::UserMutex());
        user::ComposeIfChanged(lock);
    };
    idleWork();  // nothing is left to compose but the clock
    const auto framesBefore = standIn.Frames();

    device::AdvanceClock(2 * 60 * 1000000LL);
    idleWork();
    ASSERT_EQ(opened_, 0);
    ASSERT_EQ(&display::CurrentBackend(), &standIn);
    EXPECT_GT(standIn.Frames(), framesBefore) << "the clock's frame was presented";
}

}  // namespace
}  // namespace nimbrel::test
