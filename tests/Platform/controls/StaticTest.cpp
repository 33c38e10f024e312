// Static texts and the colours their parent chooses with WM_CTLCOLORSTATIC;
// the classes that are there when the platform loads.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "windows.h"

#include "ControlHost.h"
#include "Screenshots.h"
#include "support/CaseName.h"
#include "support/TempDevice.h"
#include "user/DrawnTexts.h"

namespace nimbrel::test {
namespace {

constexpr COLORREF kText = RGB(255, 128, 0);
constexpr COLORREF kBack = RGB(0, 60, 120);

// TRUE is nonzero but no brush: it tells the control to use the colours set on the device context.
struct ColorCase {
    std::string name;
    int answer;  // 0: nothing, 1: TRUE, 2: a brush
    COLORREF text;
    COLORREF background;
};

void PrintTo(const ColorCase& c, std::ostream* out)
{
    *out << c.name;
}

class StaticColors : public ::testing::TestWithParam<ColorCase> {
protected:
    TempDevice device_;
    ControlHost host_;
};

TEST_P(StaticColors, FollowTheParentsAnswer)
{
    const ColorCase& c = GetParam();
    const HBRUSH brush = CreateSolidBrush(kBack);
    int asked = 0;
    // The handler refers to locals of this test, so the label that triggers it is destroyed before
    // the test ends.
    host_.colors = [&](UINT message, HDC dc, HWND) -> LRESULT {
        if (message != WM_CTLCOLORSTATIC)
            return 0;
        ++asked;
        // The colours are set whatever the answer will be. The case that answers 0 thus shows that
        // they are dropped without a nonzero answer.
        SetTextColor(dc, kText);
        SetBkColor(dc, kBack);
        return c.answer == 2 ? reinterpret_cast<LRESULT>(brush) : c.answer;
    };
    const HWND label = host_.Add(WC_STATICW, SS_LEFT, u"Sending in 9 seconds", 624, RECT{8, 8, 200, 30});
    // Lets the label paint, which is when the parent is asked for its colours; asked proves that
    // it was.
    ControlHost::Settle();
    EXPECT_GT(asked, 0);
    const auto drawn = user::DrawnTexts(label);
    ASSERT_EQ(drawn.size(), 1u);
    EXPECT_EQ(drawn[0].text, u"Sending in 9 seconds");
    EXPECT_EQ(drawn[0].color, c.text);
    // The corner of the label, where no text is, shows the background.
    EXPECT_GT(PixelsNear(label, c.background, 2), 20);
    // The window goes before the brush it may still paint with.
    DestroyWindow(label);
    DeleteObject(brush);
}

// The first case expects the system colours, the other two the same pair, whether the background
// comes from SetBkColor or from the brush.
const ColorCase kColorCases[] = {
    {"no answer keeps the defaults", 0, GetSysColor(COLOR_STATICTEXT), GetSysColor(COLOR_STATIC)},
    {"handled keeps the colours set", 1, kText, kBack},
    {"a brush fills the background", 2, kText, kBack},
};

INSTANTIATE_TEST_SUITE_P(Static, StaticColors, ::testing::ValuesIn(kColorCases), NameOfCase());

TEST(StaticText, ShowsWhatItIsGiven)
{
    TempDevice device;
    ControlHost host;
    const HWND label = host.Add(WC_STATICW, SS_CENTER | SS_NOPREFIX, u"R&D", 620, RECT{8, 8, 200, 30});
    // Replaces the text given at creation, so the checks below see the new text and not "R&D".
    SetWindowTextW(label, u"Groups & lists");
    ControlHost::Settle();
    WCHAR text[32] = {};
    // The count leaves out the terminating null: 6 + 1 + 1 + 1 + 5 = 14.
    EXPECT_EQ(GetWindowTextW(label, text, 32), 14);
    const auto drawn = user::DrawnTexts(label);
    ASSERT_EQ(drawn.size(), 1u);
    EXPECT_EQ(drawn[0].text, u"Groups & lists");  // SS_NOPREFIX keeps the '&'
    EXPECT_EQ(SendMessageW(label, WM_GETDLGCODE, 0, 0), DLGC_STATIC);
}

TEST(ControlClasses, AreThereWhenThePlatformLoads)
{
    WNDCLASSW info{};
    // Looked up without a call to InitCommonControlsEx in this test.
    for (LPCWSTR name : {WC_STATICW, WC_BUTTONW, WC_EDITW, WC_LISTBOXW, UPDOWN_CLASSW, PROGRESS_CLASSW})
        EXPECT_TRUE(GetClassInfoW(nullptr, name, &info)) << "class missing";
    // The template atoms of the predefined controls name the same classes.
    WNDCLASSW byName{};
    ASSERT_TRUE(GetClassInfoW(nullptr, WC_EDITW, &byName));
    ASSERT_TRUE(GetClassInfoW(nullptr, MAKEINTATOM(0x81), &info));
    // The same window procedure shows that the atom and the name lead to one class.
    EXPECT_EQ(info.lpfnWndProc, byName.lpfnWndProc);
}

TEST(ControlClasses, InitCommonControlsExChecksItsStructureAndRegistersAgain)
{
    INITCOMMONCONTROLSEX init{sizeof init, ICC_UPDOWN_CLASS | ICC_PROGRESS_CLASS | ICC_DATE_CLASSES};
    EXPECT_TRUE(InitCommonControlsEx(&init));
    // A size 4 bytes too large has to be refused, although the flags are valid.
    INITCOMMONCONTROLSEX wrong{sizeof init + 4, ICC_UPDOWN_CLASS};
    EXPECT_FALSE(InitCommonControlsEx(&wrong));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
    EXPECT_FALSE(InitCommonControlsEx(nullptr));

    // Taking the class away first proves that InitCommonControls registers it, and the call leaves
    // it in place for later tests.
    ASSERT_TRUE(UnregisterClassW(PROGRESS_CLASSW, nullptr));
    WNDCLASSW info{};
    EXPECT_FALSE(GetClassInfoW(nullptr, PROGRESS_CLASSW, &info));
    InitCommonControls();
    EXPECT_TRUE(GetClassInfoW(nullptr, PROGRESS_CLASSW, &info));
}

}  // namespace
}  // namespace nimbrel::test
