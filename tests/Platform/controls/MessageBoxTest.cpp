// Message boxes answered with the phone's keys, on the user-interface thread
// and on a worker thread over a window of the user-interface thread.
#include <gtest/gtest.h>

#include <atomic>
#include <ostream>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include "windows.h"

#include "Screenshots.h"
#include "controls/DialogAccess.h"
#include "support/CaseName.h"
#include "support/TempDevice.h"
#include "user/DialogInfo.h"
#include "user/DrawnTexts.h"
#include "user/Keyboard.h"
#include "user/SoftKeys.h"
#include "user/TestHook.h"

namespace nimbrel::test {
namespace {

// The message box in front, or null.
HWND FrontBox()
{
    const HWND front = GetForegroundWindow();
    // A visible window in front is not enough: the thread test below has a visible owner window of
    // its own, so the dialog template id decides whether it is a message box.
    if (!front || !IsWindowVisible(front) || user::DialogTemplateId(front) != controls::kMessageBoxTemplateId)
        return nullptr;
    return front;
}

// A case's last key has to close the box, because the hook presses nothing after it and
// MessageBoxW does not return while the box is open. Keys before it must leave the box open, as
// VK_TSOFT2 does on a box with just OK.
struct AnswerCase {
    std::string name;
    UINT type;
    std::vector<UINT> keys;  // pressed one by one while the box is in front
    int answer;
    std::u16string left;   // the soft keys shown
    std::u16string right;
};

// GoogleTest finds this by argument-dependent lookup and prints the name instead of the bytes of
// the structure.
void PrintTo(const AnswerCase& c, std::ostream* out)
{
    *out << c.name;
}

class MessageBoxAnswers : public ::testing::TestWithParam<AnswerCase> {
protected:
    // The hook refers to locals of the test body, so it must not stay set for the next test.
    void TearDown() override { user::test::SetIdleHook(nullptr); }
    TempDevice device_;
};

TEST_P(MessageBoxAnswers, ComeFromTheKeys)
{
    const AnswerCase& c = GetParam();
    std::u16string left, right, shown;
    std::size_t next = 0;
    // The hook has to be in place before MessageBoxW, which blocks until the box is answered; the
    // keys are pressed from inside its wait.
    user::test::SetIdleHook([&] {
        const HWND box = FrontBox();
        if (!box || next >= c.keys.size())
            return;
        // Labels and text are read before the first key, while the box is sure to be there, and
        // just once, since a second pass would append the text to shown again.
        if (next == 0) {
            if (const auto keys = user::GetSoftKeys(box)) {
                left = keys->left.label;
                right = keys->right.label;
            }
            // The text may be drawn in several pieces, so they are joined before the comparison.
            for (const auto& drawn : user::DrawnTexts(GetDlgItem(box, 100)))
                shown += drawn.text;
        }
        // One key goes out per call, so the box can handle it before the next. With {VK_TSOFT2,
        // VK_TSOFT1}, next goes from 0 to 1 to 2, and the answer IDOK comes from the second key.
        user::PressKey(c.keys[next++]);
    });
    EXPECT_EQ(MessageBoxW(nullptr, u"Mail the backup file now?", u"Nimbrel", c.type), c.answer);
    EXPECT_EQ(left, c.left);
    EXPECT_EQ(right, c.right);
    EXPECT_EQ(shown, u"Mail the backup file now?");
}

// Back gives Cancel where the type has it, No for MB_YESNO and OK for a lone OK. With three
// answers the soft keys show just Yes and No, which leaves Cancel to Back.
const AnswerCase kAnswerCases[] = {
    {"Yes on the left soft key", MB_YESNO | MB_ICONQUESTION, {VK_TSOFT1}, IDYES, u"Yes", u"No"},
    {"No on the right soft key", MB_YESNO | MB_ICONQUESTION, {VK_TSOFT2}, IDNO, u"Yes", u"No"},
    {"Back says No", MB_YESNO, {VK_TBACK}, IDNO, u"Yes", u"No"},
    {"Action gives the first answer", MB_YESNO | MB_ICONINFORMATION, {VK_TACTION}, IDYES, u"Yes", u"No"},
    {"Action gives the second answer when it is the default", MB_YESNO | MB_ICONWARNING | MB_DEFBUTTON2,
        {VK_TACTION}, IDNO, u"Yes", u"No"},
    {"Back on a box with only OK says OK", MB_OK | MB_ICONERROR, {VK_TBACK}, IDOK, u"OK", u""},
    {"Action says OK", MB_OK, {VK_TACTION}, IDOK, u"OK", u""},
    {"the right soft key of a box with only OK does nothing", MB_OK, {VK_TSOFT2, VK_TSOFT1}, IDOK, u"OK", u""},
    {"Back cancels", MB_OKCANCEL, {VK_TBACK}, IDCANCEL, u"OK", u"Cancel"},
    {"Back cancels a box with three answers", MB_YESNOCANCEL, {VK_TBACK}, IDCANCEL, u"Yes", u"No"},
};

INSTANTIATE_TEST_SUITE_P(Boxes, MessageBoxAnswers, ::testing::ValuesIn(kAnswerCases), NameOfCase());

TEST(MessageBoxThreads, AWorkerThreadsBoxTakesTheKeysOverTheUserInterfaceThread)
{
    TempDevice device;
    WNDCLASSW windowClass{};
    windowClass.lpfnWndProc = DefWindowProcW;
    windowClass.lpszClassName = u"MessageBoxTestOwner";
    RegisterClassW(&windowClass);
    const HWND owner = CreateWindowExW(0, u"MessageBoxTestOwner", u"Progress", WS_POPUP | WS_VISIBLE, 0, 20, 240,
        274, nullptr, nullptr, nullptr, nullptr);
    ASSERT_TRUE(owner);
    const DWORD uiThread = GetCurrentThreadId();

    // Atomic, so that it does not matter which thread runs the hook that writes these values.
    std::atomic<bool> ownerDisabled{false};
    std::atomic<DWORD> boxThread{0};
    user::test::SetIdleHook([&] {
        const HWND box = FrontBox();
        // A nonzero boxThread also marks the box as answered, so the key is pressed once.
        if (!box || boxThread.load())
            return;
        boxThread = GetWindowThreadProcessId(box, nullptr);
        // Read before the key is pressed, because the owner is enabled again once the box closes.
        ownerDisabled = !IsWindowEnabled(owner);
        user::PressKey(VK_TSOFT2);
    });
    std::atomic<int> answer{-1};
    std::thread worker([&] {
        answer = MessageBoxW(owner, u"The backup failed.", u"Nimbrel", MB_YESNO | MB_ICONWARNING);
        // Posted after the answer is stored; WM_QUIT makes GetMessageW return 0 and so ends the
        // loop below.
        PostThreadMessageW(uiThread, WM_QUIT, 0, 0);
    });
    // The user-interface thread keeps serving its window meanwhile.
    MSG message;
    while (GetMessageW(&message, nullptr, 0, 0))
        DispatchMessageW(&message);
    // The worker uses locals of this test, so it is joined before they are checked or go away.
    worker.join();
    user::test::SetIdleHook(nullptr);

    EXPECT_EQ(answer.load(), IDNO);
    // Zero would mean that the hook saw no box at all.
    EXPECT_NE(boxThread.load(), 0u);
    EXPECT_NE(boxThread.load(), uiThread);
    EXPECT_TRUE(ownerDisabled.load());
    EXPECT_TRUE(IsWindowEnabled(owner));
    DestroyWindow(owner);
}

struct LookCase {
    std::string name;
    UINT type;
    COLORREF sign;  // the icon's main colour
};

void PrintTo(const LookCase& c, std::ostream* out)
{
    *out << c.name;
}

class MessageBoxLooks : public ::testing::TestWithParam<std::tuple<LookCase, int>> {
protected:
    // The device_ member is built before SetUp runs, so the screen settings go to this test's own
    // device.
    void SetUp() override { UseScreenOf(std::get<1>(GetParam())); }
    void TearDown() override { user::test::SetIdleHook(nullptr); }
    TempDevice device_;
};

TEST_P(MessageBoxLooks, ShowTheirIconAndText)
{
    const auto& [look, dpi] = GetParam();
    int signPixels = 0;
    std::u16string shown;
    user::test::SetIdleHook([&] {
        const HWND box = FrontBox();
        if (!box)
            return;
        KeepScreenshot("messagebox-" + CaseName(look.name) + "-" + std::to_string(dpi));
        // Counted while the box is still open, with a tolerance tighter than the default of 40.
        signPixels = PixelsNear(box, look.sign, 24);
        for (const auto& drawn : user::DrawnTexts(GetDlgItem(box, 100)))
            shown += drawn.text;
        // Ends the box directly whatever its buttons are, even for MB_YESNO; the answer does not
        // matter here.
        EndDialog(box, IDOK);
    });
    MessageBoxW(nullptr, u"The backup file could not be written. Check that there is room on the device.", u"Nimbrel",
        look.type);
    // The icon is drawn at 32 pixels a side at 96 DPI.
    const int scale = dpi / 96;
    // At 96 DPI that is over 200 of 32 x 32 = 1024 pixels; at 192 DPI scale is 2, so over 800 of
    // 4096.
    EXPECT_GT(signPixels, 200 * scale * scale);
    EXPECT_EQ(shown, u"The backup file could not be written. Check that there is room on the device.");
}

const LookCase kLookCases[] = {
    {"information", MB_OK | MB_ICONINFORMATION, RGB(36, 100, 200)},
    {"question", MB_YESNO | MB_ICONQUESTION, RGB(36, 100, 200)},
    {"warning", MB_OK | MB_ICONWARNING, RGB(240, 180, 30)},
    {"error", MB_OK | MB_ICONERROR, RGB(204, 40, 40)},
};

INSTANTIATE_TEST_SUITE_P(Icons, MessageBoxLooks,
    ::testing::Combine(::testing::ValuesIn(kLookCases), ::testing::Values(96, 192)),
    [](const auto& info) {
        // Each look runs at both DPI values, and the suffix keeps the two test names apart.
        return CaseName(std::get<0>(info.param).name) + "At" + std::to_string(std::get<1>(info.param));
    });

TEST(MessageBoxOrder, ATopmostBoxStaysAboveTheOtherWindows)
{
    TempDevice device;
    LONG exStyle = 0;
    user::test::SetIdleHook([&] {
        if (const HWND box = FrontBox()) {
            // The style is read here because the window is gone when MessageBoxW returns.
            exStyle = GetWindowLongW(box, GWL_EXSTYLE);
            EndDialog(box, IDOK);
        }
    });
    EXPECT_EQ(MessageBoxW(nullptr, u"Sending in 10 seconds", u"Nimbrel", MB_OK | MB_TOPMOST | MB_SETFOREGROUND), IDOK);
    // This test has no fixture to clear the hook, which refers to the local exStyle.
    user::test::SetIdleHook(nullptr);
    EXPECT_TRUE(exStyle & WS_EX_TOPMOST);
}

TEST(MessageBoxErrors, AnOwnerThatIsNoWindowIsRefused)
{
    TempDevice device;
    // No hook is set to close a box, so the call has to fail at once with 0 instead of showing
    // one.
    EXPECT_EQ(MessageBoxW(reinterpret_cast<HWND>(0x1234), u"text", u"caption", MB_OK), 0);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_WINDOW_HANDLE));
}

}  // namespace
}  // namespace nimbrel::test
