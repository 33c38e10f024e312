/*
 * Checks, at two screen sizes, that SHInitDialog fits a window between the caption and the
 * soft-key bar, and that the bar shows the keys of the window in front. SetUp writes the screen's
 * measures to the device configuration before a test makes its first window. The first test reads
 * window rectangles and logged WM_SIZE messages; the second composes the screen while a dialog is
 * open, keeps what was drawn, and compares it after the dialog has closed.
 */
#include <array>
#include <filesystem>
#include <string>

#include "ShellFixture.h"
#include "device/Config.h"
#include "display/Screen.h"
#include "support/CaseName.h"
#include "user/Compositor.h"
#include "user/Keyboard.h"

namespace nimbrel::test {
namespace {

// Menu bars of NimbrelRes.dll, the program's resource library.
constexpr UINT MainMenuBar = 401;      // Exit / Menu
constexpr UINT OkCancelMenuBar = 402;  // OK / Cancel

struct ScreenCase {
    std::string name;
    int width;
    int height;
    int dpi;
    RECT fullScreen;  // the screen less the caption and soft-key bars
};

void PrintTo(const ScreenCase& c, std::ostream* out)
{
    *out << c.name;
}

class FullScreenTest : public ShellTest, public ::testing::WithParamInterface<ScreenCase> {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        // Configuration values are strings, and they have to be in place before the test body
        // creates a window or asks for the layout.
        device::SetConfig("screen.width", std::to_string(GetParam().width));
        device::SetConfig("screen.height", std::to_string(GetParam().height));
        device::SetConfig("screen.dpi", std::to_string(GetParam().dpi));
    }

    static RECT WindowRect(HWND hwnd)
    {
        RECT rect{};
        GetWindowRect(hwnd, &rect);
        return rect;
    }
};

// A rectangle as gtest compares and prints it.
std::array<LONG, 4> Edges(const RECT& r)
{
    return {r.left, r.top, r.right, r.bottom};
}

TEST_P(FullScreenTest, InitDialogSizesTheWindowToTheScreenLessItsBarsAndSendsWmSize)
{
    const ScreenCase& c = GetParam();
    const HWND window = MakeOwner();
    // WM_SIZE carries the width in the low word and the height in the high word: for RECT{0, 20,
    // 240, 294} that is 240 and 274.
    const LPARAM fullSize = MAKELPARAM(c.fullScreen.right - c.fullScreen.left, c.fullScreen.bottom - c.fullScreen.top);
    SHINITDLGINFO info{SHIDIM_FLAGS, window, SHIDIF_DONEBUTTON | SHIDIF_SIZEDLGFULLSCREEN | SHIDIF_SIPDOWN};
    for (int round = 0; round < 2; ++round) {
        // The second time the size is the same, and WM_SIZE still comes.
        log_.Clear();
        ASSERT_TRUE(SHInitDialog(&info));
        EXPECT_EQ(Edges(WindowRect(window)), Edges(c.fullScreen));
        const auto sizes = Logged(WM_SIZE);
        ASSERT_EQ(sizes.size(), 1u) << "round " << round;
        EXPECT_EQ(sizes[0].lParam, fullSize);
    }
    EXPECT_EQ(Edges(display::Layout().client), Edges(c.fullScreen));

    // Under the soft-key bar too.
    info.dwFlags = SHIDIF_FULLSCREENNOMENUBAR;
    ASSERT_TRUE(SHInitDialog(&info));
    EXPECT_EQ(WindowRect(window).bottom, c.height);

    // Without SHIDIM_FLAGS nothing changes.
    log_.Clear();
    // The mask decides whether dwFlags is looked at; the flags from the call above are still set,
    // yet the call succeeds without resizing.
    info.dwMask = 0;
    EXPECT_TRUE(SHInitDialog(&info));
    EXPECT_TRUE(Logged(WM_SIZE).empty());

    info.hDlg = reinterpret_cast<HWND>(0x1234);
    // The mask is set again, so the bad handle is the only thing wrong with this call.
    info.dwMask = SHIDIM_FLAGS;
    EXPECT_FALSE(SHInitDialog(&info));
    EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_WINDOW_HANDLE));
    EXPECT_FALSE(SHInitDialog(nullptr));
}

// The main window's soft keys, a full-screen dialog over it with its own
// (one of them greyed), and the main window's keys again after the dialog.
// The screenshot stays in the build tree for a person to look at.
TEST_P(FullScreenTest, SoftKeyBarShowsTheKeysOfTheWindowInFront)
{
    const ScreenCase& c = GetParam();
    // Loaded as a data file, the library supplies its menus without any of its code being run.
    const HMODULE resources = LoadLibraryExW(u"NimbrelRes.dll", nullptr, LOAD_LIBRARY_AS_DATAFILE);
    ASSERT_NE(resources, nullptr);
    const HWND owner = MakeOwner();
    SHINITDLGINFO init{SHIDIM_FLAGS, owner, SHIDIF_SIZEDLGFULLSCREEN | SHIDIF_SIPDOWN};
    ASSERT_TRUE(SHInitDialog(&init));
    MakeBar(owner, MainMenuBar, resources);
    Settle();
    EXPECT_EQ(ScreenLabels(), (std::vector<std::u16string>{u"Exit", u"Menu"}));

    HWND bar = nullptr;
    HWND shown = nullptr;
    DialogHandler handler = [&](HWND dialog, UINT message, WPARAM wParam, LPARAM) -> INT_PTR {
        switch (message) {
        case WM_INITDIALOG: {
            // Kept for the idle step below, which runs outside this handler and needs the dialog's
            // handle.
            shown = dialog;
            SHINITDLGINFO info{SHIDIM_FLAGS, dialog, SHIDIF_DONEBUTTON | SHIDIF_SIZEDLGFULLSCREEN | SHIDIF_SIPDOWN};
            SHInitDialog(&info);
            bar = MakeBar(dialog, OkCancelMenuBar, resources);
            // Greys the OK key by its command id; the third argument would select by position
            // instead.
            SHEnableSoftkey(bar, IDOK, FALSE, FALSE);
            SetDlgItemTextW(dialog, IDC_FIELD, u"typed");
            return TRUE;
        }
        case WM_COMMAND:
            EndDialog(dialog, LOWORD(wParam));
            return TRUE;
        case WM_DESTROY:
            DestroyWindow(bar);
            return TRUE;
        default:
            return FALSE;
        }
    };
    std::vector<gdi::DrawnText> dialogKeys;
    RECT dialogRect{};
    // The dpi in the name keeps the two screen cases from overwriting each other's picture.
    const std::filesystem::path picture =
        std::filesystem::path(NIMBREL_TEST_OUTPUT_DIR) / ("fullscreen-dialog-" + std::to_string(c.dpi) + ".png");
    RunWhenIdle({[&] {
                     // The screen must be composed before the bar's texts are read or the picture
                     // is written. A failed assertion leaves only this lambda, so the key presses
                     // after it still run and end the dialog.
                     ASSERT_TRUE(user::ComposeScreen());
                     dialogKeys = display::SoftKeyBarTexts();
                     // Taken while the dialog is open, because its window is gone once RunDialog
                     // returns.
                     dialogRect = WindowRect(shown);
                     std::filesystem::create_directories(picture.parent_path());
                     std::string error;
                     EXPECT_TRUE(display::WritePng(picture, &error)) << error;
                 },
        [] { user::PressKey(VK_TSOFT1); },  // greyed: nothing happens
        [] { user::PressKey(VK_TSOFT2); }});
    // The handler ends the dialog with the id of the first command it gets, so IDCANCEL shows that
    // the greyed OK key sent none.
    EXPECT_EQ(RunDialog(IDD_FORM, owner, handler), IDCANCEL);

    EXPECT_EQ(Edges(dialogRect), Edges(c.fullScreen));
    ASSERT_EQ(dialogKeys.size(), 2u);
    EXPECT_EQ(dialogKeys[0].text, u"OK");
    EXPECT_EQ(dialogKeys[1].text, u"Cancel");
    EXPECT_NE(dialogKeys[0].color, dialogKeys[1].color) << "a greyed key shows grey";
    EXPECT_TRUE(std::filesystem::exists(picture));

    // Composes again, because the labels read next are those of the last composed screen.
    Settle();
    EXPECT_EQ(ScreenLabels(), (std::vector<std::u16string>{u"Exit", u"Menu"}));
    FreeLibrary(resources);
}

// At 96 dpi the caption takes 20 rows and the soft-key bar 26 (320 - 294). At 192 dpi both double,
// to 40 and 52 (640 - 588).
INSTANTIATE_TEST_SUITE_P(Shell, FullScreenTest,
    ::testing::Values(ScreenCase{"qvga_96dpi", 240, 320, 96, RECT{0, 20, 240, 294}},
        ScreenCase{"vga_192dpi", 480, 640, 192, RECT{0, 40, 480, 588}}),
    NameOfCase());

}  // namespace
}  // namespace nimbrel::test
