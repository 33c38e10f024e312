// The edit field's messages: what each does to the text, what it answers,
// and how many EN_CHANGE notifications the parent gets.
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>

#include "windows.h"

#include "ControlHost.h"
#include "controls/ControlState.h"
#include "support/CaseName.h"
#include "support/TempDevice.h"
#include "user/DrawnTexts.h"

namespace nimbrel::test {
namespace {

// Puts an edit field into a ControlHost, sends it messages and compares its answer, its text and
// the notifications the host counted. One table covers messages that change the text, the other
// covers questions and the state they report; each case gets a field of its own. Characters arrive
// in two ways: Char sends WM_CHAR alone, as typed text does, while Key sends WM_KEYDOWN first,
// which is what the spelling and numbers modes work on. The tests at the end cover what the tables
// don't: focus moving between fields, taps, and the password mask.
constexpr int kField = 650;

// Holds 511 characters and the terminator; a longer text would come back cut. The texts in the
// tables are far shorter.
std::u16string TextOf(HWND hwnd)
{
    WCHAR text[512] = {};
    GetWindowTextW(hwnd, text, 512);
    return text;
}

LRESULT Char(HWND edit, char16_t c)
{
    return SendMessageW(edit, WM_CHAR, c, 1);
}

// A key as the dialog loop hands it on: the key going down, then the
// character TranslateMessage makes of it.
void Key(HWND edit, UINT key, char16_t character)
{
    SendMessageW(edit, WM_KEYDOWN, key, 1);
    if (character)
        Char(edit, character);
}

// WM_HOTKEY carries the modifiers in the low word of lParam and the key in the high word. A
// release is the same message with MOD_KEYUP set.
LRESULT Back(HWND edit, bool release = false)
{
    return SendMessageW(edit, WM_HOTKEY, 0, MAKELPARAM(release ? MOD_KEYUP : 0, VK_TBACK));
}

// One change to a field: the state before it, the act, and the three things it must leave behind,
// namely its answer, the text and the number of notifications.
struct EditCase {
    std::string name;
    DWORD style;
    std::u16string text;      // put in with WM_SETTEXT, the caret then at its end
    DWORD limit;              // 0: the default limit
    std::function<LRESULT(HWND)> act;
    LRESULT result;
    std::u16string expected;
    int changes;              // EN_CHANGE notifications from the act
};

void PrintTo(const EditCase& c, std::ostream* out)
{
    *out << c.name;
}

class EditMessages : public ::testing::TestWithParam<EditCase> {
protected:
    // Declared before the host, so it is built first and destroyed last.
    TempDevice device_;
    ControlHost host_;
};

TEST_P(EditMessages, ChangeTheTextAsThePlatformDoes)
{
    const EditCase& c = GetParam();
    const HWND edit = host_.Add(WC_EDITW, c.style, u"", kField);
    ASSERT_TRUE(edit);
    // A limit of 0 is not sent, since EM_LIMITTEXT with 0 would lift the limit instead of keeping
    // the default.
    if (c.limit)
        SendMessageW(edit, EM_LIMITTEXT, c.limit, 0);
    SetWindowTextW(edit, c.text.c_str());
    SendMessageW(edit, EM_SETSEL, c.text.size(), c.text.size());
    // Setting the text has already sent an EN_CHANGE. Clearing comes after all the preparation, so
    // the count below belongs to the act alone.
    host_.ClearNotifications();

    EXPECT_EQ(c.act(edit), c.result);
    EXPECT_EQ(TextOf(edit), c.expected);
    // The length is answered by a message of its own, so it is checked apart from the text itself.
    EXPECT_EQ(GetWindowTextLengthW(edit), static_cast<int>(c.expected.size()));
    EXPECT_EQ(host_.Count(kField, EN_CHANGE), c.changes);
}

// A line break is stored as two characters, so "abc" with a limit of 4 has room for one more
// letter but not for a break, and nothing is inserted. Refused input sends no EN_CHANGE, whereas
// WM_SETTEXT sends one even if the text stays the same.
const EditCase kEditCases[] = {
    {"typing within the limit", ES_AUTOHSCROLL, u"abc", 5, [](HWND e) { return Char(e, u'd'); }, 0, u"abcd", 1},
    {"no character past the limit", ES_AUTOHSCROLL, u"abc", 3, [](HWND e) { return Char(e, u'd'); }, 0, u"abc", 0},
    {"a line break needs both of its places", ES_MULTILINE, u"abc", 4, [](HWND e) { return Char(e, u'\r'); }, 0,
        u"abc", 0},
    {"a line break in a multi-line field", ES_MULTILINE, u"ab", 0, [](HWND e) { return Char(e, u'\r'); }, 0,
        u"ab\r\n", 1},
    {"no line break in a single line", 0, u"ab", 0, [](HWND e) { return Char(e, u'\r'); }, 0, u"ab", 0},
    {"control characters are not typed", 0, u"ab", 0, [](HWND e) { return Char(e, 0x1B); }, 0, u"ab", 0},
    {"replacing stops at the limit", 0, u"abc", 5,
        [](HWND e) { return SendMessageW(e, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(u"defgh")); }, 0, u"abcde",
        1},
    {"replacing the selection with null deletes it", 0, u"abc", 0,
        [](HWND e) {
            // From 0 to -1 selects the whole text, so replacing it with null leaves the field
            // empty.
            SendMessageW(e, EM_SETSEL, 0, -1);
            return SendMessageW(e, EM_REPLACESEL, TRUE, 0);
        },
        0, u"", 1},
    {"replacing nothing with nothing is no change", 0, u"abc", 0,
        [](HWND e) { return SendMessageW(e, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(u"")); }, 0, u"abc", 0},
    {"setting the text ignores the limit", 0, u"", 2,
        [](HWND e) { return SendMessageW(e, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(u"abcdef")); }, TRUE, u"abcdef",
        1},
    {"setting the same text still notifies", 0, u"abc", 0,
        [](HWND e) { return SendMessageW(e, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(u"abc")); }, TRUE, u"abc", 1},
    {"setting a null text empties the field", 0, u"abc", 0, [](HWND e) { return SendMessageW(e, WM_SETTEXT, 0, 0); },
        TRUE, u"", 1},
    {"the Back key deletes before the caret once", 0, u"abc", 0,
        [](HWND e) {
            // The field gets both WM_KEYDOWN and the '\b' character for one press. Acting on both
            // would leave "a" instead of "ab".
            Key(e, VK_BACK, u'\b');
            return LRESULT(0);
        },
        0, u"ab", 1},
    {"Back from the shell deletes and answers TRUE", 0, u"abc", 0, [](HWND e) { return Back(e); }, TRUE, u"ab", 1},
    {"Back from the shell in an empty field answers FALSE", 0, u"", 0, [](HWND e) { return Back(e); }, FALSE, u"", 0},
    {"Back from the shell at the start answers FALSE", 0, u"abc", 0,
        [](HWND e) {
            // With the caret at 0 and nothing selected there is no character before it. The answer
            // FALSE tells the sender that Back was not used.
            SendMessageW(e, EM_SETSEL, 0, 0);
            return Back(e);
        },
        FALSE, u"abc", 0},
    {"the release of Back does nothing", 0, u"abc", 0, [](HWND e) { return Back(e, true); }, FALSE, u"abc", 0},
    {"Back deletes a whole line break", ES_MULTILINE, u"a\r\n", 0, [](HWND e) { return Back(e); }, TRUE, u"a", 1},
    {"Back deletes the selection", 0, u"abcd", 0,
        [](HWND e) {
            // Positions 1 to 3 cover "bc". Back removes those two and no further character, in a
            // single change.
            SendMessageW(e, EM_SETSEL, 1, 3);
            return Back(e);
        },
        TRUE, u"ad", 1},
    {"a read-only field refuses typing", ES_READONLY, u"abc", 0, [](HWND e) { return Char(e, u'x'); }, 0, u"abc", 0},
    {"a read-only field refuses Back", ES_READONLY, u"abc", 0, [](HWND e) { return Back(e); }, FALSE, u"abc", 0},
    {"a read-only field takes replacements", ES_READONLY, u"abc", 0,
        [](HWND e) { return SendMessageW(e, EM_REPLACESEL, 0, reinterpret_cast<LPARAM>(u"d")); }, 0, u"abcd", 1},
    {"read-only can be switched off", ES_READONLY, u"abc", 0,
        [](HWND e) {
            SendMessageW(e, EM_SETREADONLY, FALSE, 0);
            return Char(e, u'd');
        },
        0, u"abcd", 1},
    {"a number field refuses letters", ES_NUMBER, u"12", 0, [](HWND e) { return Char(e, u'a'); }, 0, u"12", 0},
    {"a number field takes digits", ES_NUMBER, u"12", 0, [](HWND e) { return Char(e, u'3'); }, 0, u"123", 1},
    {"an upper-case field raises letters", ES_UPPERCASE, u"", 0, [](HWND e) { return Char(e, u'q'); }, 0, u"Q", 1},
    {"the numbers mode types each key's digit", 0, u"ab", 0,
        [](HWND e) {
            // In this mode a second press of 5 adds another 5 rather than changing the first, so
            // three keys give three characters.
            SendMessageW(e, EM_SETINPUTMODE, 0, IM_NUMBERS);
            Key(e, '5', u'5');
            Key(e, '5', u'5');
            Key(e, VK_TSTAR, u'*');
            return LRESULT(0);
        },
        0, u"ab55*", 3},
    {"the spelling mode cycles through a key's letters", 0, u"", 0,
        [](HWND e) {
            // Each further press replaces the letter of the last one: a, then b, then c. One
            // character remains, but the parent hears of three changes.
            Key(e, '2', u'2');
            Key(e, '2', u'2');
            Key(e, '2', u'2');
            return LRESULT(0);
        },
        0, u"c", 3},
    {"the spelling mode ends a cycle at another key", 0, u"", 0,
        [](HWND e) {
            // 2 gives a. 3 is another key, so it leaves the a alone and starts at d, which its
            // second press turns into e.
            Key(e, '2', u'2');
            Key(e, '3', u'3');
            Key(e, '3', u'3');
            return LRESULT(0);
        },
        0, u"ae", 3},
    {"the spelling mode ends a cycle when the caret moves", 0, u"", 0,
        [](HWND e) {
            Key(e, '6', u'6');
            // Right ends the cycle although no character follows the caret. Without it the second
            // 6 would turn m into n, giving one letter instead of two.
            SendMessageW(e, WM_KEYDOWN, VK_RIGHT, 1);
            Key(e, '6', u'6');
            return LRESULT(0);
        },
        0, u"mm", 2},
    {"the spelling mode ends a cycle when its time is up", 0, u"", 0,
        [](HWND e) {
            Key(e, '2', u'2');
            // The timer's message is sent directly, so the case needs no waiting. Its id must be
            // the one the field uses for the cycle, here 1.
            SendMessageW(e, WM_TIMER, 1, 0);  // the cycle's timer
            Key(e, '2', u'2');
            return LRESULT(0);
        },
        0, u"aa", 2},
    {"the spelling mode stops at the limit", 0, u"ab", 2,
        [](HWND e) {
            // The field is full with two characters, so the first press of a cycle is held to the
            // limit just as WM_CHAR is.
            Key(e, '2', u'2');
            return LRESULT(0);
        },
        0, u"ab", 0},
    {"characters typed as text come in any mode", 0, u"", 0,
        [](HWND e) {
            // No WM_KEYDOWN comes before these characters, so they are taken as they are, even
            // letters in the numbers mode.
            SendMessageW(e, EM_SETINPUTMODE, 0, IM_NUMBERS);
            Char(e, u'H');
            return Char(e, u'i');
        },
        0, u"Hi", 2},
};

INSTANTIATE_TEST_SUITE_P(Edit, EditMessages, ::testing::ValuesIn(kEditCases), NameOfCase());

// One question to a field made with the given style and text. Where a case checks more than the
// answer, it returns -100 on a mismatch, which none of them expects.
struct QueryCase {
    std::string name;
    DWORD style;
    std::u16string text;
    std::function<LRESULT(HWND)> ask;
    LRESULT expected;
};

void PrintTo(const QueryCase& c, std::ostream* out)
{
    *out << c.name;
}

class EditQueries : public ::testing::TestWithParam<QueryCase> {
protected:
    TempDevice device_;
    ControlHost host_;
};

// The text is passed at creation here, not with WM_SETTEXT, and no notifications are counted.
TEST_P(EditQueries, AnswerAsThePlatformDoes)
{
    const QueryCase& c = GetParam();
    const HWND edit = host_.Add(WC_EDITW, c.style, c.text.c_str(), kField);
    ASSERT_TRUE(edit);
    EXPECT_EQ(c.ask(edit), c.expected);
}

// Fills the buffer with '#' first, so that untouched places can be told from written ones. All 16
// units are handed back, including those behind the terminator; the capacity must therefore not
// exceed 16.
LRESULT GetText(HWND edit, int capacity, std::u16string* out)
{
    WCHAR buffer[16];
    std::fill(std::begin(buffer), std::end(buffer), u'#');
    const LRESULT result = SendMessageW(edit, WM_GETTEXT, capacity, reinterpret_cast<LPARAM>(buffer));
    *out = std::u16string(buffer, 16);
    return result;
}

const QueryCase kQueryCases[] = {
    {"the default limit", 0, u"", [](HWND e) { return SendMessageW(e, EM_GETLIMITTEXT, 0, 0); }, 30000},
    {"a limit of 0 lifts the limit", 0, u"",
        [](HWND e) {
            SendMessageW(e, EM_LIMITTEXT, 0, 0);
            return SendMessageW(e, EM_GETLIMITTEXT, 0, 0);
        },
        0x7FFFFFFE},
    {"a lower limit keeps the longer text", 0, u"abcdef",
        [](HWND e) {
            // The limit holds back later typing but does not cut what is there, so the length
            // stays 6.
            SendMessageW(e, EM_SETLIMITTEXT, 3, 0);
            return LRESULT(GetWindowTextLengthW(e));
        },
        6},
    {"the creation text is the field's text", 0, u"start", [](HWND e) { return LRESULT(GetWindowTextLengthW(e)); },
        5},
    {"a buffer of size 0 gets nothing", 0, u"abc",
        [](HWND e) {
            std::u16string out;
            const LRESULT result = GetText(e, 0, &out);
            // With no room even for a terminator the first unit must still be '#'. With a size of
            // 1, in the next case, it must be 0.
            return out[0] == u'#' ? result : LRESULT(-100);
        },
        0},
    {"a buffer of size 1 gets the terminator", 0, u"abc",
        [](HWND e) {
            std::u16string out;
            const LRESULT result = GetText(e, 1, &out);
            return out[0] == 0 ? result : LRESULT(-100);
        },
        0},
    {"a short buffer gets the start", 0, u"abcd",
        [](HWND e) {
            std::u16string out;
            const LRESULT result = GetText(e, 3, &out);
            // Size 3 has room for two characters and the terminator, and the answer 2 leaves the
            // terminator out. The length given to the string keeps the 0 in the comparison, which
            // would otherwise stop before it.
            return out.substr(0, 3) == std::u16string(u"ab\0", 3) ? result : LRESULT(-100);
        },
        2},
    {"a null buffer gets nothing", 0, u"abc", [](HWND e) { return SendMessageW(e, WM_GETTEXT, 10, 0); }, 0},
    {"select all", 0, u"abcd",
        [](HWND e) {
            SendMessageW(e, EM_SETSEL, 0, -1);
            return SendMessageW(e, EM_GETSEL, 0, 0);
        },
        MAKELONG(0, 4)},
    {"a selection past the end ends at the end", 0, u"abcd",
        [](HWND e) {
            // The ends come in the wrong order and one lies too far: 9 is cut to the length 4, and
            // the pair is reported as 1 and 4.
            SendMessageW(e, EM_SETSEL, 9, 1);
            return SendMessageW(e, EM_GETSEL, 0, 0);
        },
        MAKELONG(1, 4)},
    {"a start of -1 removes the selection", 0, u"abcd",
        [](HWND e) {
            SendMessageW(e, EM_SETSEL, 1, 3);
            // A selection is made first, so that there is one to remove. The caret stays at its
            // end, 3, rather than at its start.
            SendMessageW(e, EM_SETSEL, static_cast<WPARAM>(-1), 0);
            return SendMessageW(e, EM_GETSEL, 0, 0);
        },
        MAKELONG(3, 3)},
    {"the selection also comes through pointers", 0, u"abcd",
        [](HWND e) {
            SendMessageW(e, EM_SETSEL, 2, 4);
            // Both variables start at a value the field can't give. Start and end are packed into
            // one number: 2 * 10 + 4 is 24.
            DWORD start = 99, end = 99;
            SendMessageW(e, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
            return LRESULT(start * 10 + end);
        },
        24},
    {"a number field starts in the numbers mode", ES_NUMBER, u"",
        [](HWND e) { return SendMessageW(e, EM_GETINPUTMODE, 0, 0); }, IM_NUMBERS},
    {"other fields start spelling", 0, u"", [](HWND e) { return SendMessageW(e, EM_GETINPUTMODE, 0, 0); }, IM_SPELL},
    {"an unknown input mode is refused", 0, u"", [](HWND e) { return SendMessageW(e, EM_SETINPUTMODE, 0, 9); },
        FALSE},
    {"the numbers mode is kept", 0, u"",
        [](HWND e) {
            SendMessageW(e, EM_SETINPUTMODE, 0, IM_NUMBERS);
            return SendMessageW(e, EM_GETINPUTMODE, 0, 0);
        },
        IM_NUMBERS},
    {"setting the text clears the modified flag", 0, u"",
        [](HWND e) {
            // Typing sets the flag first; without it the case would pass even if setting the text
            // left the flag alone.
            SendMessageW(e, WM_CHAR, u'a', 1);
            SetWindowTextW(e, u"b");
            return SendMessageW(e, EM_GETMODIFY, 0, 0);
        },
        FALSE},
    {"typing sets the modified flag", 0, u"",
        [](HWND e) {
            SendMessageW(e, WM_CHAR, u'a', 1);
            return SendMessageW(e, EM_GETMODIFY, 0, 0);
        },
        TRUE},
    {"the field wants characters and the caret keys", 0, u"",
        [](HWND e) { return SendMessageW(e, WM_GETDLGCODE, 0, 0) & (DLGC_WANTCHARS | DLGC_HASSETSEL); },
        DLGC_WANTCHARS | DLGC_HASSETSEL},
    {"Up is the dialog manager's in a single line", 0, u"abc",
        [](HWND e) {
            // The field decides by the key in the MSG and by its own state, so the whole message
            // must be passed, not just the key code.
            MSG up{e, WM_KEYDOWN, VK_UP, 0, 0, {0, 0}};
            return SendMessageW(e, WM_GETDLGCODE, VK_UP, reinterpret_cast<LPARAM>(&up)) & DLGC_WANTARROWS;
        },
        0},
    {"Up moves to the line above in a multi-line field", ES_MULTILINE, u"ab\r\ncd",
        [](HWND e) {
            // The text is six units long with the break at 2 and 3, so 6 is the end of the second
            // line, two characters in. Up keeps that distance and lands at 2, the end of "ab".
            SendMessageW(e, EM_SETSEL, 6, 6);
            MSG up{e, WM_KEYDOWN, VK_UP, 0, 0, {0, 0}};
            // Asked before the key is sent, because after the move the caret is on the first line
            // and Up is no longer the field's.
            const LRESULT wanted = SendMessageW(e, WM_GETDLGCODE, VK_UP, reinterpret_cast<LPARAM>(&up));
            SendMessageW(e, WM_KEYDOWN, VK_UP, 1);
            return (wanted & DLGC_WANTMESSAGE) ? SendMessageW(e, EM_GETSEL, 0, 0) : LRESULT(-100);
        },
        MAKELONG(2, 2)},
    {"Up on the first line is the dialog manager's", ES_MULTILINE, u"ab\r\ncd",
        [](HWND e) {
            // Position 1 lies in the first line, so there is no line above to move to, and the
            // field must not claim the key.
            SendMessageW(e, EM_SETSEL, 1, 1);
            MSG up{e, WM_KEYDOWN, VK_UP, 0, 0, {0, 0}};
            return SendMessageW(e, WM_GETDLGCODE, VK_UP, reinterpret_cast<LPARAM>(&up)) & DLGC_WANTMESSAGE;
        },
        0},
    {"a long line wraps at a blank", ES_MULTILINE, u"",
        [](HWND e) {
            // The text holds no line break, so a second line can come only from wrapping. How many
            // lines there are depends on the font and the width, so the case asks just for more
            // than one.
            SetWindowTextW(e, u"one two three four five six seven eight nine ten eleven twelve");
            return SendMessageW(e, EM_GETLINECOUNT, 0, 0) > 1 ? LRESULT(1) : LRESULT(0);
        },
        1},
    {"Left is the field's", 0, u"abc",
        [](HWND e) {
            // Unlike Up, Left is wanted by a single-line field too, since it moves the caret
            // within the text.
            MSG left{e, WM_KEYDOWN, VK_LEFT, 0, 0, {0, 0}};
            return SendMessageW(e, WM_GETDLGCODE, VK_LEFT, reinterpret_cast<LPARAM>(&left)) & DLGC_WANTARROWS;
        },
        DLGC_WANTARROWS},
};

INSTANTIATE_TEST_SUITE_P(Edit, EditQueries, ::testing::ValuesIn(kQueryCases), NameOfCase());

// The two fields have different ids, so the host can tell which one lost the focus and which one
// gained it.
TEST(EditFocus, TheParentHearsTheFieldGainAndLoseTheFocus)
{
    TempDevice device;
    ControlHost host;
    const HWND first = host.Add(WC_EDITW, 0, u"12", kField);
    const HWND second = host.Add(WC_EDITW, 0, u"", kField + 1, RECT{8, 40, 200, 64});
    SetFocus(first);
    EXPECT_EQ(host.Count(kField, EN_SETFOCUS), 1);
    // The caret goes after the text the field was given.
    EXPECT_EQ(SendMessageW(first, EM_GETSEL, 0, 0), MAKELONG(2, 2));
    SetFocus(second);
    EXPECT_EQ(host.Count(kField, EN_KILLFOCUS), 1);
    EXPECT_EQ(host.Count(kField + 1, EN_SETFOCUS), 1);
}

TEST(EditFocus, ATapMovesTheFocusToAFieldTheKeysCouldReach)
{
    TempDevice device;
    ControlHost host;
    const HWND first = host.Add(WC_EDITW, WS_TABSTOP, u"", kField);
    const HWND second = host.Add(WC_EDITW, WS_TABSTOP, u"", kField + 1, RECT{8, 40, 200, 64});
    // Made without WS_TABSTOP, so the keys can't bring the focus here, and a tap must not either.
    const HWND outOfReach = host.Add(WC_EDITW, 0, u"", kField + 2, RECT{8, 70, 200, 94});
    SetFocus(first);
    SendMessageW(second, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(2, 2));
    EXPECT_EQ(GetFocus(), second);
    SendMessageW(outOfReach, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(2, 2));
    // The tap on the third field takes nothing away: the focus stays on the second instead of
    // going to no window.
    EXPECT_EQ(GetFocus(), second);
}

// The same field is read in three ways. GetWindowTextW gives the program the real text, while the
// drawn text and the control's description must both show the mask.
TEST(EditPassword, OnlyTheProgramReadsThePassword)
{
    TempDevice device;
    ControlHost host;
    const HWND edit = host.Add(WC_EDITW, ES_PASSWORD, u"", kField);
    SetWindowTextW(edit, u"secret");
    EXPECT_EQ(TextOf(edit), u"secret");
    // The screen and automation see its mask.
    ControlHost::Settle();
    const auto drawn = user::DrawnTexts(edit);
    ASSERT_EQ(drawn.size(), 1u);
    // One asterisk stands for each character, six for "secret", so the mask still shows the
    // length.
    EXPECT_EQ(drawn[0].text, u"******");
    controls::ControlDescription description;
    ASSERT_TRUE(controls::DescribeControl(edit, description));
    EXPECT_EQ(description.text, std::u16string(u"******"));
}

}  // namespace
}  // namespace nimbrel::test
