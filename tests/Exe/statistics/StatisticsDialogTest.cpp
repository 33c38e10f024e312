// The statistics dialogs run from the main window: the seven summary rows of
// the Inbox over the last seven days, the folder switch, the preset ranges,
// the range dialog with its pickers, the detail lists with their order,
// percentages and icons, and the feedback row.
#include "statistics/StatisticsDialog.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Exe/app/DialogScript.h"
#include "Exe/app/MainWindowTesting.h"
#include "StatisticsTesting.h"
#include "app/AppGlobals.h"
#include "app/framework/ModalDialog.h"
#include "controls/DialogAccess.h"
#include "device/Config.h"
#include "device/Database.h"
#include "kernel/Unicode.h"
#include "mapi/Schema.h"
#include "resources/resource.h"
#include "statistics/StatisticsDetailDialog.h"
#include "support/CaseName.h"
#include "user/DrawnTexts.h"

namespace nimbrel::test {
namespace {

// Wednesday, 13 May 2026, 15:00 local time.
constexpr LocalTime Now{2026, 5, 13, 15, 0, 0};

// The template id that message boxes are made from, so a script step can wait for a box in the
// same way as for a dialog of the program.
constexpr WORD MessageBoxTemplate = controls::kMessageBoxTemplateId;

// A step that reads the message box in front and confirms it.
DialogStep AnswerBox(std::vector<std::u16string>& shown)
{
    // The step holds a reference to the caller's vector, so the vector must outlive the script
    // that runs the step. The Return key comes last because it closes the box whose texts are read
    // before.
    return {MessageBoxTemplate, [&shown](HWND box) {
                shown.push_back(TextOf(GetDlgItem(box, 100)));
                EXPECT_EQ(TextOf(box), LibraryString(IDS_APP_TITLE)) << "the caption";
                PressKeys({VK_RETURN});
            }};
}

// Reads a row's value from the list object, not from the screen. Two failures stay apart: a row
// without texts gives "(not drawn)", a row whose value is null gives "(none)", so a failed
// comparison tells which one it was.
std::u16string Value(StatisticsList& list, int row)
{
    const auto texts = list.RowText(row);
    if (!texts)
        return u"(not drawn)";
    return texts->value ? std::u16string(texts->value.get()) : u"(none)";
}

// Unlike Value, gives the same "(none)" for a row without texts and for a row whose title is null.
std::u16string Title(StatisticsList& list, int row)
{
    const auto texts = list.RowText(row);
    return texts && texts->title ? std::u16string(texts->title) : u"(none)";
}

// Builds an expected text from a resource string by replacing the first occurrence of the
// placeholder, as in "%d" by "2". The placeholder must be in the string: otherwise find gives npos
// and replace throws std::out_of_range.
std::u16string Format(UINT id, const std::u16string& replaced, const std::u16string& by)
{
    std::u16string text = LibraryString(id);
    text.replace(text.find(replaced), replaced.size(), by);
    return text;
}

// Looks for a whole drawn text, so a match inside a longer one does not count. It complements
// Value and Title, which would still pass if the list were never painted.
bool Drew(HWND window, const std::u16string& text)
{
    for (const auto& drawn : user::DrawnTexts(window)) {
        if (drawn.text == text)
            return true;
    }
    return false;
}

// Fixture with the main window open and the clock frozen at Now. A test seeds its texts first and
// then calls Run, whose steps work on the dialog while it is modal; afterwards result_ holds the
// code it closed with.
class StatisticsDialogTest : public MainWindowTesting {
protected:
    void SetUp() override
    {
        MainWindowTesting::SetUp();
        // The clock is set between the base set-up and the creation of the window, so that the
        // window starts at the frozen time.
        PrepareDevice(Now);
        // The statistics hint is shown in one test only.
        App.MainWindow.Settings.OneTimeHintShown[1] = TRUE;
        // A fatal failure here makes googletest skip the test body, so no test runs without a main
        // window.
        ASSERT_EQ(CreateInteractive(), S_OK);
    }

    // Runs the statistics dialog owned by the feature list with the steps.
    // The dialog is made here, after the clock is set: its first range is
    // the last seven days.
    void Run(std::vector<DialogStep> steps)
    {
        // The script must exist before the modal call: RunModalDialog returns once the dialog has
        // closed, and the steps are what closes it.
        DialogScript script(std::move(steps));
        dialog_ = std::make_unique<StatisticsDialog>(App.MainWindow.Settings);
        // dialog_ is assigned before this call because the steps read it while the call is still
        // running.
        result_ = RunModalDialog(List(), IDD_STATISTICS, *dialog_);
        // Catches a dialog that closed too early: steps that never had their turn fail the test
        // even if the result code is the expected one.
        EXPECT_TRUE(script.Finished()) << script.Done() << " steps done";
    }

    // Stays alive after Run, until the next Run or the end of the test. It is null in a test that
    // opens the dialog through the feature list.
    std::unique_ptr<StatisticsDialog> dialog_;
    INT_PTR result_ = 0;
};

TEST_F(StatisticsDialogTest, OpensWithTheInboxOfTheLastSevenDays)
{
    // The range is seven calendar days with today included, 7 to 13 May. The text of 6 May misses
    // it by a day and Cid's lies in the other folder, which leaves three in the Inbox.
    SeedAt(SmsFolder::Inbox, u"Ann", {2026, 5, 13, 9, 10, 0});
    SeedAt(SmsFolder::Inbox, u"Ben", {2026, 5, 12, 9, 20, 0});
    SeedAt(SmsFolder::Inbox, u"Ann", {2026, 5, 10, 18, 0, 0});
    SeedAt(SmsFolder::Inbox, u"Old", {2026, 5, 6, 12, 0, 0});
    SeedAt(SmsFolder::Sent, u"Cid", {2026, 5, 12, 12, 0, 0});
    Run({{IDD_STATISTICS, [&](HWND) {
              StatisticsList& list = dialog_->List();
              EXPECT_EQ(ListView_GetItemCount(list.ListWindow), 7);
              EXPECT_EQ(list.GetSelectedIndex(), 0);
              EXPECT_EQ(GetFocus(), list.ListWindow);
              EXPECT_EQ(Title(list, 0), LibraryString(IDS_STAT_RANGE));
              EXPECT_EQ(Value(list, 0), u"5/7/2026-5/13/2026 (7 days)");
              EXPECT_EQ(Title(list, 1), LibraryString(IDS_STAT_TOTAL_RECEIVED));
              EXPECT_EQ(Value(list, 1), u"3");
              // Three texts over seven days are less than one a day.
              EXPECT_EQ(Value(list, 2), LibraryString(IDS_STAT_LESS_THAN_ONE));
              // Sunday, Tuesday and Wednesday have one text each; the tie is expected to go to
              // Sunday.
              EXPECT_EQ(Value(list, 3), u"Sunday (1)");
              // Hours are added up across days: 9:10 on the 13th and 9:20 on the 12th count for
              // the same hour.
              EXPECT_EQ(Value(list, 4), u"9:00 AM-10:00 AM (2)");
              EXPECT_EQ(Value(list, 5), u"Ann (2)");
              EXPECT_EQ(Value(list, 6), LibraryString(IDS_STAT_FEEDBACK_VALUE));
              // Row 7 is one past the last, and asking for it yields no texts.
              EXPECT_EQ(list.RowText(7), std::nullopt);
              // What the screen shows is what the rows say.
              EXPECT_TRUE(Drew(list.ListWindow, u"Ann (2)"));
              EXPECT_TRUE(Drew(list.ListWindow, LibraryString(IDS_STAT_TOP_CONTACT)));
              KeepScreenshot("statistics-summary");
              // The menu command takes effect after this step has pressed its keys, so the result
              // is checked in a further step for the same dialog, which has stayed open.
              PressKeys({VK_F2, '2'});  // Menu, "Sent texts"
          }},
        {IDD_STATISTICS, [&](HWND) {
             StatisticsList& list = dialog_->List();
             EXPECT_EQ(dialog_->Folder(), SmsFolder::Sent);
             EXPECT_EQ(Title(list, 1), LibraryString(IDS_STAT_TOTAL_SENT));
             EXPECT_EQ(Value(list, 1), u"1");
             EXPECT_EQ(Value(list, 5), u"Cid (1)");
             EXPECT_EQ(list.GetSelectedIndex(), 0);
             PressKeys({VK_F2, '1'});  // back to "Received texts"
         }},
        {IDD_STATISTICS, [&](HWND) {
             EXPECT_EQ(dialog_->Folder(), SmsFolder::Inbox);
             EXPECT_EQ(Value(dialog_->List(), 1), u"3");
             PressKeys({VK_F2, '8'});  // the eighth entry, "Close"
         }}});
    EXPECT_EQ(result_, IDCANCEL);
}

TEST_F(StatisticsDialogTest, TheFeatureShowsTheHintOnceAndLeavesTheProgramOpen)
{
    // Takes back what SetUp did, so that the hint is due again.
    App.MainWindow.Settings.OneTimeHintShown[1] = FALSE;
    // With AutoExit on, the checks of Drain show that running this feature does not end the
    // program.
    App.MainWindow.Settings.AutoExit = TRUE;
    std::vector<std::u16string> shown;
    {
        // The block destroys the first script before the second one is made. The hint has to be
        // answered before the statistics dialog comes up, hence the order of the steps.
        DialogScript script({AnswerBox(shown), {IDD_STATISTICS, [](HWND) { PressKeys({VK_F2, '8'}); }}});
        // Opens the dialog through the feature list instead of Run. The steps here therefore work
        // with keys alone and leave dialog_ untouched.
        Activate(4);
        EXPECT_EQ(Drain(), std::nullopt) << "the program stays open";
        EXPECT_TRUE(script.Finished());
    }
    EXPECT_EQ(shown, std::vector<std::u16string>{LibraryString(IDS_HINT_STATISTICS)});
    // The second time there is no hint, which the script would see.
    DialogScript again({{IDD_STATISTICS, [](HWND) { PressKeys({VK_F1}); }}, {IDD_DATE_RANGE, [](HWND) {
                                                                                  PressKeys({VK_F2});
                                                                              }},
        {IDD_STATISTICS, [](HWND) { PressKeys({VK_F2, '8'}); }}});
    Activate(4);
    EXPECT_EQ(Drain(), std::nullopt);
    EXPECT_TRUE(again.Finished());
}

struct AverageCase {
    std::string name;
    int texts;
    UINT expectedId;  // 0: "%d texts" with 2
};

class AverageTest : public StatisticsDialogTest, public ::testing::WithParamInterface<AverageCase> {};

TEST_P(AverageTest, SaysHowManyTextsADay)
{
    // All texts fall on one day, a minute apart, which shows that the average divides by the days
    // of the range and not by the days with texts. The index serves as the minute, so a case must
    // stay at 60 texts or fewer.
    for (int i = 0; i < GetParam().texts; ++i)
        SeedAt(SmsFolder::Inbox, u"Ann", {2026, 5, 12, 10, i, 0});
    Run({{IDD_STATISTICS, [&](HWND) {
        const UINT id = GetParam().expectedId;
        EXPECT_EQ(Value(dialog_->List(), 2), id ? LibraryString(id) : Format(IDS_STAT_COUNT, u"%d", u"2"));
        PressKeys({VK_F2, '8'});
    }}});
}

// The cases sit around the steps of the division by seven days: 0 is none, 3/7 is below one, 7/7
// is exactly one, and 15/7 is 2.14, shown as the whole number 2.
INSTANTIATE_TEST_SUITE_P(Cases, AverageTest,
    ::testing::Values(AverageCase{"no texts", 0, IDS_STAT_NONE}, AverageCase{"three", 3, IDS_STAT_LESS_THAN_ONE},
        AverageCase{"seven", 7, IDS_STAT_ONE}, AverageCase{"fifteen", 15, 0}),
    NameOfCase());

// A case brings its own clock, since the presets are reckoned from today; the range is the text
// expected in the first row.
struct PresetCase {
    std::string name;
    LocalTime now;
    UINT command;
    std::u16string range;
};

class PresetTest : public StatisticsDialogTest, public ::testing::WithParamInterface<PresetCase> {};

TEST_P(PresetTest, SetsTheRangeFromToday)
{
    // Replaces the time set by SetUp. It has to happen before Run, which makes the dialog and with
    // it the first range.
    PrepareDevice(GetParam().now);
    // Inside every range but the last month's: today's morning.
    SeedAt(SmsFolder::Inbox, u"Ann", {GetParam().now.year, GetParam().now.month, GetParam().now.day, 0, 0, 0});
    // Sends the menu command straight to the dialog, so the cases do not depend on the position of
    // an entry in the menu.
    Run({{IDD_STATISTICS, [&](HWND dialog) { SendMessageW(dialog, WM_COMMAND, GetParam().command, 0); }},
        {IDD_STATISTICS, [&](HWND) {
             EXPECT_EQ(Value(dialog_->List(), 0), GetParam().range);
             // In the case of 1 May the text lies on the very first moment of the range, so the
             // start counts as inside. It also shows that days are local: that midnight is still
             // 30 April in UTC.
             EXPECT_EQ(Value(dialog_->List(), 1), GetParam().command == IDM_RANGE_LAST_MONTH ? u"0" : u"1");
             PressKeys({VK_F2, '8'});
         }}});
}

// The day counts include both ends: 31+28+31+30+13 makes 133 for this year, and
// 16+31+31+28+31+30+13 makes 180 from 15 November. A range of a single day is written as one date
// without a count. January checks the step back into the previous year.
INSTANTIATE_TEST_SUITE_P(Cases, PresetTest,
    ::testing::Values(PresetCase{"this month", Now, IDM_RANGE_THIS_MONTH, u"5/1/2026-5/13/2026 (13 days)"},
        PresetCase{"this month on its first day", {2026, 5, 1, 8, 0, 0}, IDM_RANGE_THIS_MONTH, u"5/1/2026"},
        PresetCase{"this year", Now, IDM_RANGE_THIS_YEAR, u"1/1/2026-5/13/2026 (133 days)"},
        PresetCase{"last month", Now, IDM_RANGE_LAST_MONTH, u"4/1/2026-4/30/2026 (30 days)"},
        PresetCase{"last month in January", {2026, 1, 20, 8, 0, 0}, IDM_RANGE_LAST_MONTH,
            u"12/1/2025-12/31/2025 (31 days)"},
        PresetCase{"last 180 days", Now, IDM_RANGE_LAST_180_DAYS, u"11/15/2025-5/13/2026 (180 days)"}),
    NameOfCase());

// Reads a picker and checks that it holds a date. The check is an EXPECT because googletest's
// ASSERT macros need a function that returns void.
SYSTEMTIME Picked(HWND dialog, int picker)
{
    SYSTEMTIME time{};
    EXPECT_EQ(DateTime_GetSystemtime(GetDlgItem(dialog, picker), &time), DWORD(GDT_VALID));
    return time;
}

// Keeps the date and drops the time of day and the weekday, which play no part in the comparison.
// A failed comparison then prints both dates as three numbers.
std::vector<int> Ymd(const SYSTEMTIME& time)
{
    return {time.wYear, time.wMonth, time.wDay};
}

// Sets the picker's date as the user would: with a change notification.
void Pick(HWND dialog, int picker, int year, int month, int day)
{
    // dwFlags stays at zero, which is GDT_VALID: the notification says that a date is set.
    NMDATETIMECHANGE change{};
    change.nmhdr.hwndFrom = GetDlgItem(dialog, picker);
    change.nmhdr.idFrom = static_cast<UINT_PTR>(picker);
    change.nmhdr.code = DTN_DATETIMECHANGE;
    change.st.wYear = static_cast<WORD>(year);
    change.st.wMonth = static_cast<WORD>(month);
    change.st.wDay = static_cast<WORD>(day);
    // The control is changed before the notification goes out, so the handler finds the new date
    // both in the control and in the structure.
    DateTime_SetSystemtime(change.nmhdr.hwndFrom, GDT_VALID, &change.st);
    // SendMessageW returns after the dialog has handled the notification, so a test may read the
    // other picker right after Pick.
    SendMessageW(dialog, WM_NOTIFY, change.nmhdr.idFrom, reinterpret_cast<LPARAM>(&change));
}

TEST_F(StatisticsDialogTest, TheRangeDialogMovesTheEndAlongAndRefusesAnEndBeforeTheStart)
{
    // This text lies a week after the frozen today; a range chosen by hand may reach into the
    // future and still count it.
    SeedAt(SmsFolder::Inbox, u"Ann", {2026, 5, 20, 10, 0, 0});
    SeedAt(SmsFolder::Inbox, u"Ben", {2026, 5, 2, 10, 0, 0});
    std::vector<std::u16string> shown;
    Run({{IDD_STATISTICS, [](HWND) { PressKeys({VK_RETURN}); }},  // row 0: the range
        {IDD_DATE_RANGE,
            [&](HWND range) {
                EXPECT_EQ(Ymd(Picked(range, IDC_RANGE_START)), (std::vector<int>{2026, 5, 7}));
                EXPECT_EQ(Ymd(Picked(range, IDC_RANGE_END)), (std::vector<int>{2026, 5, 13}));
                EXPECT_EQ(SendDlgItemMessageW(range, IDC_LABEL1, WM_GETFONT, 0, 0),
                    reinterpret_cast<LRESULT>(App.MainWindow.Settings.BoldFont.get()));
                KeepScreenshot("statistics-range");
                // A start past the end takes the end to the next day.
                Pick(range, IDC_RANGE_START, 2026, 5, 19);
                EXPECT_EQ(Ymd(Picked(range, IDC_RANGE_END)), (std::vector<int>{2026, 5, 20}));
                // An end before the start is refused and the end picker gets the focus.
                Pick(range, IDC_RANGE_END, 2026, 5, 18);
                // Confirming brings up the error box. The box is a step of its own, and the step
                // after it finds the range dialog still open.
                PressKeys({VK_F1});
            }},
        AnswerBox(shown),
        {IDD_DATE_RANGE,
            [&](HWND range) {
                EXPECT_EQ(shown, std::vector<std::u16string>{LibraryString(IDS_ERR_RANGE)});
                EXPECT_EQ(GetFocus(), GetDlgItem(range, IDC_RANGE_END));
                Pick(range, IDC_RANGE_END, 2026, 5, 20);
                PressKeys({VK_F1});
            }},
        {IDD_STATISTICS,
            [&](HWND) {
                // Both ends count as whole days: Ann's text of 10:00 on the 20th, the last day, is
                // included.
                EXPECT_EQ(Value(dialog_->List(), 0), u"5/19/2026-5/20/2026 (2 days)");
                EXPECT_EQ(Value(dialog_->List(), 5), u"Ann (1)");
                PressKeys({VK_RETURN});
            }},
        {IDD_DATE_RANGE,
            [&](HWND range) {
                // The same day for both ends is a range of one day.
                Pick(range, IDC_RANGE_START, 2026, 5, 2);
                // Set after the start: with the old start of 19 May still in place, this date
                // would be an end before the start.
                Pick(range, IDC_RANGE_END, 2026, 5, 2);
                PressKeys({VK_F1});
            }},
        {IDD_STATISTICS,
            [&](HWND) {
                EXPECT_EQ(Value(dialog_->List(), 0), u"5/2/2026");
                EXPECT_EQ(Value(dialog_->List(), 5), u"Ben (1)");
                PressKeys({VK_RETURN});
            }},
        {IDD_DATE_RANGE,
            [&](HWND range) {
                // Changes the picker before cancelling, so the unchanged summary afterwards proves
                // that the edit was dropped.
                Pick(range, IDC_RANGE_START, 2026, 4, 2);
                PressKeys({VK_F2});  // Cancel changes nothing
            }},
        {IDD_STATISTICS, [&](HWND) {
             EXPECT_EQ(Value(dialog_->List(), 0), u"5/2/2026");
             PressKeys({VK_F2, '8'});
         }}});
    EXPECT_EQ(shown.size(), 1u);
}

// Finds the dialog object behind a window. The user data is read back as a DialogBase pointer, and
// dynamic_cast goes on to the detail dialog from there. Pass the window of a detail dialog: for
// another class the cast gives null, which is dereferenced here.
StatisticsDetailDialog& DetailOf(HWND detail)
{
    auto* object = reinterpret_cast<DialogBase*>(GetWindowLongPtrW(detail, GWL_USERDATA));
    return *dynamic_cast<StatisticsDetailDialog*>(object);
}

// One line of a detail list. The texts are copies; the icon is a borrowed handle, compared but
// never destroyed by the tests.
struct DetailRow {
    std::u16string label;
    std::u16string value;
    HICON icon;
};

// Collects the rows in display order through the list's own accessors, with the item count of the
// list view as the limit. The texts are copied within the loop, so the result does not depend on
// the list's memory.
std::vector<DetailRow> DetailRows(HWND detail)
{
    StatisticsDetailList& list = DetailOf(detail).List();
    std::vector<DetailRow> rows;
    for (int i = 0; i < ListView_GetItemCount(list.ListWindow); ++i) {
        const StatisticsEntry* entry = list.RowEntry(i);
        rows.push_back({entry->label.get(), list.RowValue(i).get(), list.RowIcon(i)});
    }
    return rows;
}

TEST_F(StatisticsDialogTest, DetailsListTheRowsWithTextsByCountWithTheirShareAndMarks)
{
    SeedAt(SmsFolder::Inbox, u"cid", {2026, 5, 13, 10, 0, 0});
    SeedAt(SmsFolder::Inbox, u"Ben", {2026, 5, 13, 9, 0, 0});
    SeedAt(SmsFolder::Inbox, u"Ann", {2026, 5, 12, 9, 0, 0});
    SeedAt(SmsFolder::Inbox, u"Ann", {2026, 5, 11, 9, 0, 0});
    SeedAt(SmsFolder::Inbox, u"Ann", {2026, 5, 10, 9, 0, 0});
    Run({{IDD_STATISTICS,
             [](HWND) {
                 // Five steps down lead from the range row, selected on opening, to row 5.
                 PressKeys({VK_DOWN, VK_DOWN, VK_DOWN, VK_DOWN, VK_DOWN});
                 PressKeys({VK_F1});  // the top contact's row
             }},
        {IDD_STATISTICS_DETAIL,
            [&](HWND detail) {
                const auto rows = DetailRows(detail);
                ASSERT_EQ(rows.size(), 3u);
                // Most first; the two with one text by name, whatever its letter case.
                EXPECT_EQ(rows[0].label, u"Ann");
                EXPECT_EQ(rows[1].label, u"Ben");
                EXPECT_EQ(rows[2].label, u"cid");
                // Three of the five texts in the range, hence 60%.
                EXPECT_EQ(rows[0].value, u"3 texts (60%)");
                EXPECT_EQ(rows[1].value, u"1 text (20%)");
                // The first and the last row carry marks, and different ones; the row between them
                // has none.
                EXPECT_NE(rows[0].icon, nullptr);
                EXPECT_EQ(rows[1].icon, nullptr);
                EXPECT_NE(rows[2].icon, nullptr);
                EXPECT_NE(rows[0].icon, rows[2].icon);
                EXPECT_EQ(DetailOf(detail).List().GetSelectedIndex(), 0);
                EXPECT_TRUE(Drew(GetDlgItem(detail, IDC_LIST), u"3 texts (60%)"));
                KeepScreenshot("statistics-contacts");
                PressKeys({VK_F1});
            }},
        {IDD_STATISTICS,
            [](HWND) {
                // Two steps up from row 5 reach row 3, which relies on the summary having kept its
                // selection while the detail was open.
                PressKeys({VK_UP, VK_UP});
                PressKeys({VK_RETURN});  // the weekday row
            }},
        {IDD_STATISTICS_DETAIL,
            [&](HWND detail) {
                const auto rows = DetailRows(detail);
                ASSERT_EQ(rows.size(), 4u) << "only the days with texts";
                EXPECT_EQ(rows[0].label, u"Wednesday");
                EXPECT_EQ(rows[0].value, u"2 texts (40%)");
                // Equal counts by name: Monday, Sunday, Tuesday.
                EXPECT_EQ(rows[1].label, u"Monday");
                EXPECT_EQ(rows[2].label, u"Sunday");
                EXPECT_EQ(rows[3].label, u"Tuesday");
                for (const auto& row : rows)
                    EXPECT_EQ(row.icon, nullptr) << "only contacts carry marks";
                PressKeys({VK_F2});
            }},
        {IDD_STATISTICS, [](HWND) {
             // One step down from row 3, where the previous step left the selection.
             PressKeys({VK_DOWN});
             PressKeys({VK_RETURN});  // the hour row
         }},
        {IDD_STATISTICS_DETAIL,
            [&](HWND detail) {
                const auto rows = DetailRows(detail);
                ASSERT_EQ(rows.size(), 2u);
                EXPECT_EQ(rows[0].label, u"9:00 AM-10:00 AM");
                // Four of the five texts came at nine, on four different days; the one at ten
                // forms the second row.
                EXPECT_EQ(rows[0].value, u"4 texts (80%)");
                PressKeys({VK_F2});
            }},
        {IDD_STATISTICS, [](HWND) { PressKeys({VK_F2, '8'}); }}});
}

TEST_F(StatisticsDialogTest, ADetailWithNothingToListDoesNotOpen)
{
    // The text goes to the Inbox, so the empty lists below come from the switch to the sent texts
    // and not from an empty device.
    SeedAt(SmsFolder::Inbox, u"Ann", {2026, 5, 12, 9, 0, 0});
    Run({{IDD_STATISTICS, [&](HWND) {
        // Nothing sent: no detail dialog appears, which the script would see.
        SendMessageW(dialog_->Window, WM_COMMAND, IDM_FOLDER_SENT, 0);
        // Activate is called directly because its return value shows the refusal, which a key
        // press would not report.
        for (int row : {StatisticsList::TopDayRow, StatisticsList::TopHourRow, StatisticsList::TopContactRow})
            EXPECT_EQ(dialog_->List().Activate(row), E_FAIL);
        EXPECT_EQ(Value(dialog_->List(), 5), LibraryString(IDS_STAT_NONE));
        // Rows without an action do nothing.
        EXPECT_EQ(dialog_->List().Activate(StatisticsList::TotalRow), E_FAIL);
        PressKeys({VK_F2, '8'});
    }}});
}

TEST_F(StatisticsDialogTest, OneContactCarriesNoMark)
{
    SeedAt(SmsFolder::Inbox, u"Ann", {2026, 5, 12, 9, 0, 0});
    Run({{IDD_STATISTICS,
             [&](HWND) {
                 dialog_->List().SelectItem(StatisticsList::TopContactRow);
                 PressKeys({VK_F1});
             }},
        {IDD_STATISTICS_DETAIL,
            [](HWND detail) {
                const auto rows = DetailRows(detail);
                ASSERT_EQ(rows.size(), 1u);
                EXPECT_EQ(rows[0].value, u"1 text (100%)");
                // The only row is both first and last, so there is nothing to tell apart and no
                // mark appears.
                EXPECT_EQ(rows[0].icon, nullptr);
                PressKeys({VK_F2});
            }},
        {IDD_STATISTICS, [](HWND) { PressKeys({VK_F2, '8'}); }}});
}

struct ShareCase {
    std::string name;
    DWORD count;
    DWORD total;
    std::u16string value;
};

// Needs no main window, since ValueText is static; it takes its wording from the resource library,
// which is loaded here by hand.
class ShareTest : public ::testing::TestWithParam<ShareCase> {
protected:
    void SetUp() override
    {
        App.ResourceLibrary = LoadLibraryExW(u"NimbrelRes.dll", nullptr, LOAD_LIBRARY_AS_DATAFILE);
        ASSERT_NE(App.ResourceLibrary, nullptr);
    }
    void TearDown() override
    {
        FreeLibrary(App.ResourceLibrary);
        // Cleared so that nothing running later uses the handle of a freed library.
        App.ResourceLibrary = nullptr;
    }

    // As a member it is made before SetUp and destroyed after TearDown, so it spans the whole time
    // the library is loaded.
    TempDevice device_;
};

TEST_P(ShareTest, ShowsThePercentFromOnePercentOn)
{
    const OwnedText value = StatisticsDetailList::ValueText(GetParam().count, GetParam().total);
    ASSERT_NE(value, nullptr);
    EXPECT_EQ(std::u16string(value.get()), GetParam().value);
}

// Percentages are cut to whole numbers: 2 of 3 is 66.7 and shows 66. Whatever comes out at 0, such
// as 1 of 200 (0.5) or 3 of 1000 (0.3), is shown without a percentage. A count of one takes the
// singular.
INSTANTIATE_TEST_SUITE_P(Cases, ShareTest,
    ::testing::Values(ShareCase{"one of 200", 1, 200, u"1 text"}, ShareCase{"ten of 200", 10, 200, u"10 texts (5%)"},
        ShareCase{"three of 1000", 3, 1000, u"3 texts"}, ShareCase{"one of 50", 1, 50, u"1 text (2%)"},
        ShareCase{"two of three", 2, 3, u"2 texts (66%)"}, ShareCase{"all", 200, 200, u"200 texts (100%)"}),
    NameOfCase());

TEST_F(StatisticsDialogTest, TheFeedbackRowWritesToSupport)
{
    Run({{IDD_STATISTICS, [&](HWND) {
        dialog_->List().SelectItem(StatisticsList::FeedbackRow);
        // Writing to support opens no dialog that the script has to answer, so the same step can
        // go on to close the summary.
        PressKeys({VK_F1});
        PressKeys({VK_F2, '8'});
    }}});
    const auto composed = RequestsOf("compose");
    ASSERT_EQ(composed.size(), 1u);
    EXPECT_EQ(composed[0].fields.value("pszSubject", ""), kernel::ToUtf8(LibraryString(IDS_SUPPORT_SUBJECT)));
    // Checks just the beginning of the address, so another domain would not break the test.
    EXPECT_NE(composed[0].fields.value("pszTo", "").find("support@"), std::string::npos);
}

TEST_F(StatisticsDialogTest, OkClosesOnThePocketPC)
{
    // Set before Run makes the dialog. On this platform F1 closes the dialog with IDOK, whereas in
    // the other tests it acts on the selected row.
    device::SetConfig("platform.type", "PocketPC");
    Run({{IDD_STATISTICS, [](HWND) { PressKeys({VK_F1}); }}});
    EXPECT_EQ(result_, IDOK);
}

TEST_F(StatisticsDialogTest, AStoreThatCannotBeOpenedClosesTheDialog)
{
    // The schema comes first, so that the table and its row exist when the update renames the
    // store.
    mapi::EnsureStoreSchema();
    device::Execute("UPDATE mapi_store SET name = 'Texts' WHERE name = 'SMS'");
    // No steps: the dialog has to close by itself, since a script without steps would never press
    // a key to end it.
    Run({});
    EXPECT_EQ(result_, IDCANCEL);
}

}  // namespace
}  // namespace nimbrel::test
