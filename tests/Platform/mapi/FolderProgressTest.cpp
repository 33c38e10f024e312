// EmptyFolder's progress screen (FOLDER_DIALOG): what it shows while the
// folder empties, its Cancel, when it does not show, the worker thread that
// empties under the user-interface thread's window, and how it looks.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <mutex>
#include <optional>
#include <ostream>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include "MapiTesting.h"
#include "Platform/controls/Screenshots.h"
#include "controls/ControlState.h"
#include "controls/DialogAccess.h"
#include "mapi/TextMessages.h"
#include "support/CaseName.h"
#include "user/DialogInfo.h"
#include "user/DrawnTexts.h"
#include "user/Keyboard.h"
#include "user/SoftKeys.h"
#include "user/TestHook.h"

namespace nimbrel::test {
namespace {

// Ids by which the tests find the screen's status line, bar and count line. They must match the
// ids of the dialog's controls.
constexpr int kStatusId = 100;
constexpr int kBarId = 101;
constexpr int kCountId = 102;
// Other expectations are written for this number, such as the text "of 100 deleted", the four
// reports and the picture taken at 64. Change them together.
constexpr ULONG kMessages = 100;

// The progress screen in front, or null.
HWND FrontProgress()
{
    // The template id tells the progress screen from the owner window, which is also visible and
    // may be in front.
    const HWND front = GetForegroundWindow();
    if (!front || !IsWindowVisible(front) || user::DialogTemplateId(front) != controls::kFolderProgressTemplateId)
        return nullptr;
    return front;
}

std::u16string Text16(int number)
{
    const std::string text = std::to_string(number);
    return std::u16string(text.begin(), text.end());
}

// Joins the pieces of text the window has drawn, so the checks are about what appears on the
// screen and not about a stored window text.
std::u16string Drawn(HWND window)
{
    std::u16string all;
    for (const auto& text : user::DrawnTexts(window))
        all += text.text;
    return all;
}

// What the screen showed at one idle moment.
struct Seen {
    std::u16string status;
    std::u16string count;
    // Here -1 stands for a bar that could not be described or gave no value. It can match neither
    // the 0 nor the 100 the tests look for.
    int position = -1;
    int high = -1;
    std::u16string cancelLabel;
    bool cancelEnabled = false;
    bool ownerEnabled = true;
};

// Reads the whole screen in one go, so that the count text and the bar position in one result
// belong to the same moment and can be compared.
Seen Look(HWND screen, HWND owner)
{
    Seen seen;
    seen.status = Drawn(GetDlgItem(screen, kStatusId));
    seen.count = Drawn(GetDlgItem(screen, kCountId));
    controls::ControlDescription bar;
    if (controls::DescribeControl(GetDlgItem(screen, kBarId), bar)) {
        seen.position = bar.position.value_or(-1);
        seen.high = bar.high.value_or(-1);
    }
    // Cancel sits on the right soft key. Without soft keys the label stays empty and the key
    // disabled, which fails the checks.
    if (const auto keys = user::GetSoftKeys(screen)) {
        seen.cancelLabel = keys->right.label;
        seen.cancelEnabled = keys->right.enabled;
    }
    seen.ownerEnabled = IsWindowEnabled(owner) != FALSE;
    return seen;
}

HWND MakeOwner()
{
    WNDCLASSW windowClass{};
    windowClass.lpfnWndProc = DefWindowProcW;
    windowClass.lpszClassName = u"FolderProgressTestOwner";
    // Registering the same class name twice in a process fails, but the first registration still
    // serves the window made next, so the result is not needed.
    RegisterClassW(&windowClass);
    return CreateWindowExW(0, u"FolderProgressTestOwner", u"Restore", WS_POPUP | WS_VISIBLE, 0, 20, 240, 274, nullptr,
        nullptr, nullptr, nullptr);
}

// Also adds one text to Sent, which lets the tests show that emptying the Inbox leaves other
// folders alone.
void AddInboxTexts(ULONG count)
{
    std::vector<mapi::NewTextMessage> texts;
    for (ULONG i = 0; i < count; ++i)
        texts.push_back({mapi::FolderRole::Inbox, u"+15550100101", u"", u"in", 1'700'000'000'000'000 + i, true});
    texts.push_back({mapi::FolderRole::Sent, u"+15550100101", u"", u"out", 1'700'000'000'000'000, true});
    mapi::AddTextMessages(texts);
}

ULONG CountOf(IMAPIFolder* folder)
{
    SizedSPropTagArray(1, tags) = {1, {PR_CONTENT_COUNT}};
    ULONG count = 0;
    MapiBuffer<SPropValue> values;
    EXPECT_EQ(folder->GetProps(reinterpret_cast<LPSPropTagArray>(&tags), 0, &count, Out(values)), S_OK);
    // With no count to return, it gives the largest ULONG, which equals none of the expected
    // counts.
    return values && values->ulPropTag == PR_CONTENT_COUNT ? values->Value.ul : ~0u;
}

// Looks at the screen each time the folder reports a batch.
class WatchingProgress final : public TestProgress {
public:
    WatchingProgress() : TestProgress(1000) {}
    STDMETHODIMP Progress(ULONG, ULONG, ULONG) override
    {
        ++reports;
        // EmptyFolder calls this while it is still working, so a screen seen here was up during
        // the emptying. Once true, the flag stays true for the later reports.
        shown = shown || FrontProgress() != nullptr;
        return S_OK;
    }

    int reports = 0;
    bool shown = false;
};

class FolderScreen : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(store.result, S_OK);
        AddInboxTexts(kMessages);
        owner = MakeOwner();
        ASSERT_TRUE(owner);
    }
    void TearDown() override
    {
        // The hooks capture locals of the test by reference. An ASSERT can leave a test before it
        // clears its hook, so it is cleared here, before destroying the window can bring another
        // idle moment.
        user::test::SetIdleHook(nullptr);
        DestroyWindow(owner);
    }

    TempDevice device;
    SmsSession store;
    HWND owner = nullptr;
};

TEST_F(FolderScreen, ShowsTheFolderAndItsProgressWhileItEmpties)
{
    std::vector<Seen> seen;
    // Runs whenever the message loop goes idle, which may be several times for one batch. Idle
    // moments without the screen in front add nothing.
    user::test::SetIdleHook([&] {
        if (const HWND screen = FrontProgress())
            seen.push_back(Look(screen, owner));
    });
    // A progress object of the caller hears of the batches as well.
    WatchingProgress progress;
    ASSERT_EQ(store.Folder(Kind::Inbox)->EmptyFolder(reinterpret_cast<ULONG_PTR>(owner), &progress, FOLDER_DIALOG),
        S_OK);
    user::test::SetIdleHook(nullptr);

    EXPECT_TRUE(progress.shown);
    // The 100 messages go in four batches, with one report for each.
    EXPECT_EQ(progress.reports, 4);
    EXPECT_EQ(CountOf(store.Folder(Kind::Inbox)), 0u);
    EXPECT_EQ(CountOf(store.Folder(Kind::Sent)), 1u);
    EXPECT_EQ(FrontProgress(), nullptr);
    EXPECT_TRUE(IsWindowEnabled(owner));
    // Once before the first batch, then after each one.
    ASSERT_GE(seen.size(), 3u);
    std::vector<int> positions;
    for (const Seen& s : seen) {
        EXPECT_EQ(s.status, u"Emptying Inbox");
        EXPECT_EQ(s.high, static_cast<int>(kMessages));
        // Text and bar must agree at every moment: with the bar at 64 the line reads "64 of 100
        // deleted".
        EXPECT_EQ(s.count, Text16(s.position) + u" of 100 deleted");
        EXPECT_EQ(s.cancelLabel, u"Cancel");
        EXPECT_TRUE(s.cancelEnabled);
        // The owner takes no input while the screen is up. The check after EmptyFolder shows that
        // it is enabled again at the end.
        EXPECT_FALSE(s.ownerEnabled);
        positions.push_back(s.position);
    }
    EXPECT_EQ(positions.front(), 0);
    EXPECT_EQ(positions.back(), static_cast<int>(kMessages));
    // Equal neighbours are allowed, since two idle moments may see the same batch. The next check
    // wants a value strictly between 0 and 100, so a bar that jumps from empty to full fails.
    EXPECT_TRUE(std::is_sorted(positions.begin(), positions.end()));
    EXPECT_TRUE(std::any_of(positions.begin(), positions.end(), [](int p) { return p > 0 && p < 100; }));
}

struct CancelCase {
    std::string name;
    UINT key;
};

void PrintTo(const CancelCase& c, std::ostream* out)
{
    *out << c.name;
}

class FolderScreenCancel : public FolderScreen, public testing::WithParamInterface<CancelCase> {};

TEST_P(FolderScreenCancel, StopsAfterTheBatchInHandAndKeepsTheRest)
{
    // Stays -1 until the key is pressed, then holds the number of messages deleted by that moment.
    int pressedAt = -1;
    std::optional<Seen> afterPress;
    user::test::SetIdleHook([&] {
        const HWND screen = FrontProgress();
        if (!screen)
            return;
        const Seen now = Look(screen, owner);
        // If the screen is still in front at an idle moment after the press, it is recorded here,
        // and the test fails because of it.
        if (pressedAt >= 0) {
            afterPress = now;
            return;
        }
        // Waits for the first batch, so the cancel comes in the middle: some messages are already
        // gone and some are still there to keep.
        if (now.position > 0) {
            pressedAt = now.position;
            user::PressKey(GetParam().key);
        }
    });
    EXPECT_EQ(store.Folder(Kind::Inbox)->EmptyFolder(reinterpret_cast<ULONG_PTR>(owner), nullptr, FOLDER_DIALOG),
        MAPI_E_USER_CANCEL);
    user::test::SetIdleHook(nullptr);

    ASSERT_GT(pressedAt, 0);
    // A press at 100 would leave nothing to keep and prove nothing. A press at 64 must leave
    // exactly 36 messages below.
    ASSERT_LT(pressedAt, static_cast<int>(kMessages));
    // The key is served with the batch it came after: nothing more goes.
    EXPECT_EQ(CountOf(store.Folder(Kind::Inbox)), kMessages - static_cast<ULONG>(pressedAt));
    EXPECT_EQ(CountOf(store.Folder(Kind::Sent)), 1u);
    EXPECT_FALSE(afterPress) << "the screen went at once";
    EXPECT_EQ(FrontProgress(), nullptr);
    EXPECT_TRUE(IsWindowEnabled(owner));
}

const CancelCase kCancelCases[] = {
    {"the Cancel soft key", VK_TSOFT2},
    {"Back", VK_TBACK},
};

INSTANTIATE_TEST_SUITE_P(Keys, FolderScreenCancel, testing::ValuesIn(kCancelCases), NameOfCase());

// The screen needs both FOLDER_DIALOG and an owner window. Each case takes away one of the two.
struct NoScreenCase {
    std::string name;
    bool withOwner;
    ULONG flags;
};

void PrintTo(const NoScreenCase& c, std::ostream* out)
{
    *out << c.name;
}

class FolderWithoutScreen : public FolderScreen, public testing::WithParamInterface<NoScreenCase> {};

TEST_P(FolderWithoutScreen, EmptiesWithoutShowingAnything)
{
    WatchingProgress progress;
    // Zero means no window. The owner still exists in that case, so the last check can show that
    // it was left enabled.
    const ULONG_PTR ui = GetParam().withOwner ? reinterpret_cast<ULONG_PTR>(owner) : 0;
    EXPECT_EQ(store.Folder(Kind::Inbox)->EmptyFolder(ui, &progress, GetParam().flags), S_OK);
    // The watcher looks for the screen only when it gets a report, so without a report the check
    // that nothing was shown would pass for no reason.
    EXPECT_GT(progress.reports, 0);
    EXPECT_FALSE(progress.shown);
    EXPECT_EQ(CountOf(store.Folder(Kind::Inbox)), 0u);
    EXPECT_TRUE(IsWindowEnabled(owner));
}

const NoScreenCase kNoScreenCases[] = {
    {"no FOLDER_DIALOG", true, 0},
    {"FOLDER_DIALOG without an owner", false, FOLDER_DIALOG},
};

INSTANTIATE_TEST_SUITE_P(Flags, FolderWithoutScreen, testing::ValuesIn(kNoScreenCases), NameOfCase());

TEST_F(FolderScreen, AQuitWhileItEmptiesWaitsForTheProgramsLoop)
{
    bool posted = false;
    // The flag keeps this to a single quit message, as the hook runs again at later idle moments.
    user::test::SetIdleHook([&] {
        if (!posted && FrontProgress()) {
            posted = true;
            PostQuitMessage(18);
        }
    });
    // The screen's own message loop meets the quit but must neither stop the emptying nor swallow
    // the message. The result is S_OK and the folder is empty.
    EXPECT_EQ(store.Folder(Kind::Inbox)->EmptyFolder(reinterpret_cast<ULONG_PTR>(owner), nullptr, FOLDER_DIALOG), S_OK);
    user::test::SetIdleHook(nullptr);
    EXPECT_TRUE(posted);
    EXPECT_EQ(CountOf(store.Folder(Kind::Inbox)), 0u);
    EXPECT_EQ(FrontProgress(), nullptr);
    MSG message{};
    // The quit has to be back in the queue for the program's loop, with the exit code 18 it was
    // posted with.
    ASSERT_TRUE(PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(message.message, static_cast<UINT>(WM_QUIT));
    EXPECT_EQ(message.wParam, 18u);
}

// As the program's restore does it: a worker thread empties the folder with
// the user-interface thread's progress dialog as owner.
TEST(FolderScreenThreads, AWorkerThreadsScreenTakesTheKeysOverTheUserInterfaceThread)
{
    TempDevice device;
    {
        // This session only fills the folder and closes at the end of the block. The worker opens
        // its own.
        SmsSession store;
        ASSERT_EQ(store.result, S_OK);
        AddInboxTexts(kMessages);
    }
    const HWND owner = MakeOwner();
    ASSERT_TRUE(owner);
    const DWORD uiThread = GetCurrentThreadId();

    // The hook may run on the worker thread while this thread waits in its message loop, so
    // everything it writes is atomic.
    std::atomic<DWORD> screenThread{0};
    std::atomic<bool> ownerDisabled{false};
    std::atomic<bool> pressed{false};
    user::test::SetIdleHook([&] {
        const HWND screen = FrontProgress();
        if (!screen || pressed)
            return;
        controls::ControlDescription bar;
        // At position 0 a cancel could leave all 100 messages, and the test wants fewer than that,
        // so the press waits for the first batch.
        if (!controls::DescribeControl(GetDlgItem(screen, kBarId), bar) || bar.position.value_or(0) == 0)
            return;
        screenThread = GetWindowThreadProcessId(screen, nullptr);
        ownerDisabled = !IsWindowEnabled(owner);
        pressed = true;
        user::PressKey(VK_TSOFT2);
    });
    std::atomic<HRESULT> result{S_OK};
    std::atomic<ULONG> left{0};
    std::thread worker([&] {
        SmsSession store;
        result = store.Folder(Kind::Inbox)->EmptyFolder(reinterpret_cast<ULONG_PTR>(owner), nullptr, FOLDER_DIALOG);
        left = CountOf(store.Folder(Kind::Inbox));
        // Ends the message loop below. It comes last in the worker, after the result and the count
        // are stored.
        PostThreadMessageW(uiThread, WM_QUIT, 0, 0);
    });
    MSG message;
    // This thread must keep serving messages while the worker runs, because the owner window
    // belongs to it and the worker's screen disables and enables that window.
    while (GetMessageW(&message, nullptr, 0, 0))
        DispatchMessageW(&message);
    // Joined before the hook is cleared and the results are read, so nothing still uses the locals
    // captured by reference.
    worker.join();
    user::test::SetIdleHook(nullptr);

    EXPECT_EQ(result.load(), MAPI_E_USER_CANCEL);
    EXPECT_GT(left.load(), 0u);
    EXPECT_LT(left.load(), kMessages);
    EXPECT_NE(screenThread.load(), 0u);
    EXPECT_NE(screenThread.load(), uiThread);
    EXPECT_TRUE(ownerDisabled.load());
    EXPECT_TRUE(IsWindowEnabled(owner));
    DestroyWindow(owner);
}

class FolderScreenLooks : public FolderScreen, public testing::WithParamInterface<int> {
protected:
    void SetUp() override
    {
        // The screen is chosen first, so that the owner window and the progress screen are made
        // for its resolution.
        UseScreenOf(GetParam());
        FolderScreen::SetUp();
    }
};

TEST_P(FolderScreenLooks, ShowTheBarPartlyFilled)
{
    const int dpi = GetParam();
    int filled = 0;
    RECT barRect{};
    bool kept = false;
    user::test::SetIdleHook([&] {
        const HWND screen = FrontProgress();
        // Takes the first idle moment with at least 64 messages gone. Later ones are skipped, so
        // the picture and the measurements belong together.
        if (!screen || kept || Look(screen, owner).position < 64)
            return;
        kept = true;
        KeepScreenshot("folder-progress-" + std::to_string(dpi));
        // Measured inside the hook because the bar no longer exists once EmptyFolder returns.
        // Pixels close to the highlight colour count as filled.
        filled = PixelsNear(GetDlgItem(screen, kBarId), GetSysColor(COLOR_HIGHLIGHT), 8);
        GetWindowRect(GetDlgItem(screen, kBarId), &barRect);
    });
    EXPECT_EQ(store.Folder(Kind::Inbox)->EmptyFolder(reinterpret_cast<ULONG_PTR>(owner), nullptr, FOLDER_DIALOG), S_OK);
    ASSERT_TRUE(kept);
    // 64 of 100: about two thirds of the bar's inside.
    const int area = (barRect.right - barRect.left) * (barRect.bottom - barRect.top);
    // The area includes the bar's frame, so the filled share lies somewhat below 64 percent. For a
    // bar of 200 by 20 pixels, 4000 in all, between 1800 and 2800 must be filled.
    EXPECT_GT(filled, area * 45 / 100);
    EXPECT_LT(filled, area * 70 / 100);
}

INSTANTIATE_TEST_SUITE_P(Screens, FolderScreenLooks, testing::Values(96, 192),
    [](const auto& info) { return "At" + std::to_string(info.param); });

}  // namespace
}  // namespace nimbrel::test
