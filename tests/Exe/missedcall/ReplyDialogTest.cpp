// The reply to a missed call: who gets one (a contact only on the contact's
// mobile number, a caller who is not a contact only when every caller is
// answered), the countdown with its coloured texts driven tick by tick, the
// user's Send now and Cancel, and the whole hidden run from the platform's
// notification to the program's end.
#include "missedcall/MissedCallReply.h"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "pimstore.h"

#include "DialogScript.h"
#include "MainWindowTesting.h"
#include "MissedCallTesting.h"
#include "app/AppGlobals.h"
#include "app/UtilityLibrary.h"
#include "app/WindowMessages.h"
#include "kernel/Unicode.h"
#include "missedcall/MissedCallDialog.h"
#include "resources/resource.h"
#include "shell/MenuBarTable.h"
#include "support/CaseName.h"
#include "user/DrawnTexts.h"

namespace nimbrel::test {
namespace {

constexpr DWORD EveryCaller = 0;
constexpr DWORD ContactsOnly = 1;

const CallerState AnnaOnMobile{7, u"Anna Berg", PIMPR_MOBILE_TELEPHONE_NUMBER, u"+15550100101"};

// The countdown text with that many seconds left.
std::u16string Countdown(int seconds)
{
    std::u16string text = LibraryString(IDS_REPLY_COUNTDOWN);
    const auto at = text.find(u"%d");
    if (at != std::u16string::npos)
        text.replace(at, 2, kernel::FromUtf8(std::to_string(seconds)));
    return text;
}

class ReplyTest : public MainWindowTesting {
protected:
    void SetUp() override
    {
        MainWindowTesting::SetUp();
        // The record outlives each test, and a load keeps what the registry
        // does not have.
        Settings& settings = App.MainWindow.Settings;
        settings.AREnable = FALSE;
        settings.ARWarn = 10;
        settings.ARMode = 1;
    }
};

struct RuleCase {
    std::string name;
    CallerState caller;
    DWORD mode;
    std::optional<SentReply> reply;
};

void PrintTo(const RuleCase& c, std::ostream* out)
{
    *out << c.name;
}

class ReplyRulesTest : public ReplyTest, public ::testing::WithParamInterface<RuleCase> {};

// Without a warning period the reply goes out while the dialog initialises,
// so no dialog may show (the script has no step for one); the hidden run
// closes after the call whatever was sent.
TEST_P(ReplyRulesTest, AnswersOnlyTheCallersTheRulesAllow)
{
    const RuleCase& c = GetParam();
    StoreRepliesOn(0, c.mode);
    StoreCaller(c.caller);
    ASSERT_EQ(CreateHidden(), S_OK);
    DialogScript script({});
    PostMessageW(App.MainWindow.Window, MissedCallMessage, 0, 0);
    EXPECT_EQ(Drain(), 18);

    std::vector<SentReply> expected;
    if (c.reply)
        expected.push_back(*c.reply);
    EXPECT_EQ(SentReplies(), expected);
}

const std::u16string Stranger = u"+15550100190";

INSTANTIATE_TEST_SUITE_P(Callers, ReplyRulesTest,
    ::testing::Values(
        RuleCase{"contact on mobile, contacts only", AnnaOnMobile, ContactsOnly,
            SentReply{u"Anna Berg", u"+15550100101", ReplyText}},
        RuleCase{"contact on mobile, every caller", AnnaOnMobile, EveryCaller,
            SentReply{u"Anna Berg", u"+15550100101", ReplyText}},
        RuleCase{"contact on home number", {7, u"Anna Berg", PIMPR_HOME_TELEPHONE_NUMBER, u"+15550100201"},
            EveryCaller, std::nullopt},
        RuleCase{"contact on work number", {7, u"Anna Berg", PIMPR_BUSINESS_TELEPHONE_NUMBER, u"+15550100301"},
            EveryCaller, std::nullopt},
        RuleCase{"contact without matched property", {7, u"Anna Berg", std::nullopt, u"+15550100101"}, EveryCaller,
            std::nullopt},
        RuleCase{"contact without name", {7, std::nullopt, PIMPR_MOBILE_TELEPHONE_NUMBER, u"+15550100101"},
            EveryCaller, std::nullopt},
        // A name left from an earlier call is not the stranger's.
        RuleCase{"stranger, every caller", {0, u"Anna Berg", 0, Stranger}, EveryCaller,
            SentReply{u"", Stranger, ReplyText}},
        RuleCase{"stranger, contacts only", {0, u"", 0, Stranger}, ContactsOnly, std::nullopt},
        RuleCase{"no object id, every caller", {std::nullopt, std::nullopt, std::nullopt, Stranger}, EveryCaller,
            SentReply{u"", Stranger, ReplyText}},
        RuleCase{"no object id, contacts only", {std::nullopt, std::nullopt, std::nullopt, Stranger}, ContactsOnly,
            std::nullopt},
        RuleCase{"no number", {0, u"", 0, std::nullopt}, EveryCaller, std::nullopt},
        RuleCase{"withheld number", {0, u"", 0, u""}, EveryCaller, std::nullopt}),
    NameOfCase());

struct SwitchedOffCase {
    std::string name;
    BOOL enabled;
    LPCWSTR text;
};

void PrintTo(const SwitchedOffCase& c, std::ostream* out)
{
    *out << c.name;
}

class SwitchedOffTest : public ReplyTest, public ::testing::WithParamInterface<SwitchedOffCase> {};

TEST_P(SwitchedOffTest, ShowsNothingAndSendsNothing)
{
    StoreRepliesOn(0, EveryCaller);
    StoreCaller(AnnaOnMobile);
    ASSERT_EQ(CreateInteractive(), S_OK);
    Settings& settings = App.MainWindow.Settings;
    settings.AREnable = GetParam().enabled;
    ASSERT_EQ(settings.SetReplyText(GetParam().text), S_OK);

    DialogScript script({});
    EXPECT_EQ(OpenMissedCallReply(App.MainWindow.Window), E_FAIL);
    EXPECT_EQ(Drain(), std::nullopt);
    EXPECT_TRUE(SentReplies().empty());
}

INSTANTIATE_TEST_SUITE_P(Settings, SwitchedOffTest,
    ::testing::Values(SwitchedOffCase{"replies off", FALSE, ReplyText},
        SwitchedOffCase{"empty reply text", TRUE, u""}),
    NameOfCase());

struct CountdownCase {
    std::string name;
    DWORD warnSeconds;
    int ticks;
    // Pressed after the ticks; 0 lets the countdown run out.
    UINT key;
    bool sent;
};

void PrintTo(const CountdownCase& c, std::ostream* out)
{
    *out << c.name;
}

class CountdownTest : public ReplyTest, public ::testing::WithParamInterface<CountdownCase> {};

// The ticks are the dialog's own timer messages, sent by hand after the
// test has stopped the real timer, so that no second passes for real.
TEST_P(CountdownTest, CountsDownOnTopAndSendsUnlessCancelled)
{
    const CountdownCase& c = GetParam();
    StoreRepliesOn(c.warnSeconds, ContactsOnly);
    StoreCaller(AnnaOnMobile);
    ASSERT_EQ(CreateInteractive(), S_OK);

    HWND shown = nullptr;
    std::vector<std::u16string> countdown;
    DialogScript script({{IDD_REPLY, [&](HWND dialog) {
                              shown = dialog;
                              EXPECT_TRUE(KillTimer(dialog, MissedCallDialog::CountdownTimerId))
                                  << "the countdown timer runs";
                              EXPECT_EQ(GetForegroundWindow(), dialog);
                              EXPECT_NE(GetWindowLongW(dialog, GWL_EXSTYLE) & WS_EX_TOPMOST, 0);
                              EXPECT_EQ(TextOf(GetDlgItem(dialog, IDC_CALLER)), u"Anna Berg");
                              const HFONT bold = App.MainWindow.Settings.BoldFont.get();
                              for (const int id : {IDC_LABEL2, IDC_CALLER, IDC_COUNTDOWN}) {
                                  EXPECT_EQ(SendDlgItemMessageW(dialog, id, WM_GETFONT, 0, 0),
                                      reinterpret_cast<LRESULT>(bold))
                                      << id;
                              }
                              const auto bar = shell::MenuBarTable::Get().ActiveFor(dialog);
                              ASSERT_TRUE(bar);
                              EXPECT_TRUE(bar->keys[0].present && bar->keys[0].enabled);

                              KeepScreenshot(("missed-call-reply-" + c.name).c_str());
                              const auto caller = user::DrawnTexts(GetDlgItem(dialog, IDC_CALLER));
                              ASSERT_EQ(caller.size(), 1u);
                              EXPECT_EQ(caller[0].color, RGB(0, 128, 192));
                              const auto count = user::DrawnTexts(GetDlgItem(dialog, IDC_COUNTDOWN));
                              ASSERT_EQ(count.size(), 1u);
                              EXPECT_EQ(count[0].color, RGB(255, 128, 0));
                              const auto label = user::DrawnTexts(GetDlgItem(dialog, IDC_LABEL3));
                              ASSERT_FALSE(label.empty());
                              EXPECT_EQ(label[0].color, GetSysColor(COLOR_WINDOWTEXT)) << "drawn as usual";

                              for (int tick = 0; tick < c.ticks; ++tick) {
                                  countdown.push_back(TextOf(GetDlgItem(dialog, IDC_COUNTDOWN)));
                                  SendMessageW(dialog, WM_TIMER, MissedCallDialog::CountdownTimerId, 0);
                              }
                              if (c.key)
                                  PressKeys({c.key});
                          }}});
    ASSERT_EQ(OpenMissedCallReply(App.MainWindow.Window), S_OK);
    EXPECT_TRUE(script.Finished());
    EXPECT_FALSE(IsWindow(shown));

    std::vector<std::u16string> expected;
    for (int tick = 0; tick < c.ticks; ++tick)
        expected.push_back(Countdown(static_cast<int>(c.warnSeconds) - tick));
    EXPECT_EQ(countdown, expected);

    std::vector<SentReply> sent;
    if (c.sent)
        sent.push_back(SentReply{u"Anna Berg", u"+15550100101", ReplyText});
    EXPECT_EQ(SentReplies(), sent);
}

INSTANTIATE_TEST_SUITE_P(Countdowns, CountdownTest,
    ::testing::Values(CountdownCase{"runs out", 5, 5, 0, true},
        CountdownCase{"send now", 30, 2, VK_F1, true},
        CountdownCase{"cancel at once", 30, 0, VK_F2, false},
        CountdownCase{"cancel in the last second", 5, 4, VK_F2, false}),
    NameOfCase());

TEST_F(ReplyTest, MissedCallMessageInAnInteractiveRunKeepsTheProgramOpen)
{
    StoreRepliesOn(10, ContactsOnly);
    StoreCaller(AnnaOnMobile);
    ASSERT_EQ(CreateInteractive(), S_OK);
    DialogScript script({{IDD_REPLY, [](HWND) { PressKeys({VK_F1}); }}});
    SendMessageW(App.MainWindow.Window, MissedCallMessage, 0, 0);
    EXPECT_EQ(Drain(), std::nullopt);
    EXPECT_TRUE(script.Finished());
    EXPECT_TRUE(IsWindow(App.MainWindow.Window));
    EXPECT_EQ(SentReplies().size(), 1u);
}

// The platform's notification, as the settings dialog registers it, reaches
// the hidden main window when the phone records a missed call from a
// contact; the reply goes out and the hidden run ends.
TEST_F(ReplyTest, MissedCallFromTheNetworkIsAnsweredAndEndsTheHiddenRun)
{
    ASSERT_EQ(RunProgram("nimbrel-device", {"contact", "add", "--name", "Anna Berg", "--mobile", "+15550100101"}), 0);
    StoreRepliesOn(5, ContactsOnly);
    ASSERT_EQ(CreateHidden(), S_OK);
    ASSERT_EQ(RegisterMissedCallNotification(NotificationName, App.MainWindow.Window, MissedCallMessage), S_OK);

    std::u16string caller;
    DialogScript script({{IDD_REPLY, [&](HWND dialog) {
                              caller = TextOf(GetDlgItem(dialog, IDC_CALLER));
                              PressKeys({VK_F1});
                          }}});
    ASSERT_EQ(RunProgram("nimbrel-device", {"call", "missed", "--from", "+1 555 010 0101"}), 0);
    EXPECT_EQ(RunUntilQuit(), 18);
    EXPECT_TRUE(script.Finished());
    EXPECT_EQ(caller, u"Anna Berg");
    EXPECT_EQ(SentReplies(), (std::vector<SentReply>{{u"Anna Berg", u"+1 555 010 0101", ReplyText}}));
}

}  // namespace
}  // namespace nimbrel::test
