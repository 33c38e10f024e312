// InitDateTimePicker: the user's short date and time formats without the
// seconds in one picker, set to the given time.
#include <gtest/gtest.h>

#include <string>

#include "commctrl.h"

#include "TimeFormat.h"
#include "UtilsTesting.h"
#include "device/Config.h"
#include "kernel/Unicode.h"
#include "support/CaseName.h"
#include "support/TempDevice.h"

namespace nimbrel::test {
namespace {

// Tests the removal of seconds twice: RemoveSeconds as a plain function on format strings, and
// InitDateTimePicker on a real picker window. The window tests share a fixture that creates a
// parent with the picker inside it and reads the shown text back. The locale is set before the
// picker is initialised, because the expected text depends on it.
struct SecondsCase {
    std::string name;
    std::u16string format;
    std::u16string shortened;
};

class RemoveSecondsTest : public testing::TestWithParam<SecondsCase> {};

TEST_P(RemoveSecondsTest, DropsTheSecondsAndTheirSeparator)
{
    EXPECT_EQ(RemoveSeconds(GetParam().format), GetParam().shortened);
}

// The separator before the seconds goes with them: "h:mm:ss tt" loses ":ss" and keeps " tt". With
// the seconds first there is none before them, so "ss:mm" becomes ":mm".
INSTANTIATE_TEST_SUITE_P(Formats, RemoveSecondsTest,
    testing::Values(SecondsCase{"12 hours", u"h:mm:ss tt", u"h:mm tt"}, SecondsCase{"24 hours", u"HH:mm:ss", u"HH:mm"},
        SecondsCase{"without seconds", u"H:mm", u"H:mm"}, SecondsCase{"dots", u"H.mm.ss", u"H.mm"},
        SecondsCase{"marker first", u"tt hh:mm:ss", u"tt hh:mm"}, SecondsCase{"one s", u"H:mm:s", u"H:mm"},
        SecondsCase{"seconds first", u"ss:mm", u":mm"}, SecondsCase{"empty", u"", u""}),
    NameOfCase());

// Single-digit month, day and hour tell "M/d/yyyy h:mm tt" from its
// two-digit forms.
const SYSTEMTIME Morning{2026, 3, 3, 4, 8, 5, 30, 0};

class PickerTest : public testing::Test {
protected:
    void SetUp() override
    {
        // The picker's window class has to be registered before a window of that class can be
        // created.
        INITCOMMONCONTROLSEX init{sizeof(INITCOMMONCONTROLSEX), ICC_DATE_CLASSES};
        ASSERT_TRUE(InitCommonControlsEx(&init));
        parent_ = CreateWindowExW(0, u"STATIC", u"", WS_POPUP | WS_VISIBLE, 0, 20, 240, 274, nullptr, nullptr,
            nullptr, nullptr);
        picker_ = CreateWindowExW(0, DATETIMEPICK_CLASSW, u"", WS_CHILD | WS_VISIBLE | DTS_SHORTDATEFORMAT, 8, 8, 220,
            24, parent_, nullptr, nullptr, nullptr);
        ASSERT_NE(picker_, nullptr);
    }
    // Destroying the parent destroys the picker with it. This runs before the members are
    // destroyed, so the device is still there.
    void TearDown() override { DestroyWindow(parent_); }

    std::u16string Shown() const
    {
        WCHAR text[80] = {};
        GetWindowTextW(picker_, text, 80);
        return text;
    }

    TempDevice device_;
    HWND parent_ = nullptr;
    HWND picker_ = nullptr;
};

struct LocaleCase {
    std::string name;
    std::string locale;
    std::u16string shown;
};

// Adds the parameter to the existing fixture, which stays usable for tests without one.
class PickerLocaleTest : public PickerTest, public testing::WithParamInterface<LocaleCase> {};

TEST_P(PickerLocaleTest, ShowsDateAndTimeToTheMinute)
{
    device::SetConfig("locale", GetParam().locale);
    ASSERT_EQ(Utils().InitDateTimePicker(picker_, &Morning), S_OK);
    EXPECT_EQ(Shown(), GetParam().shown);
    SYSTEMTIME time{};
    // The return value tells whether the picker holds a time at all; the fields below mean
    // something only then.
    ASSERT_EQ(DateTime_GetSystemtime(picker_, &time), DWORD(GDT_VALID));
    EXPECT_EQ(time.wYear, 2026);
    EXPECT_EQ(time.wMonth, 3);
    EXPECT_EQ(time.wDay, 4);
    EXPECT_EQ(time.wHour, 8);
    EXPECT_EQ(time.wMinute, 5);
}

INSTANTIATE_TEST_SUITE_P(Locales, PickerLocaleTest,
    testing::Values(LocaleCase{"en-US", "en-US", u"3/4/2026 8:05 AM"},
        LocaleCase{"de-DE", "de-DE", u"04.03.2026 08:05"}),
    NameOfCase());

TEST_F(PickerTest, RefusesNoTimeAndAWindowThatIsNoPicker)
{
    device::SetConfig("locale", "en-US");
    // Gives the picker a known time first, so that unchanged text shows the refused call did not
    // touch it.
    ASSERT_TRUE(DateTime_SetSystemtime(picker_, GDT_VALID, &Morning));
    const std::u16string before = Shown();
    EXPECT_EQ(Utils().InitDateTimePicker(picker_, nullptr), E_OUTOFMEMORY);
    EXPECT_EQ(Shown(), before);
    // The parent is a STATIC window, so it exists but does not answer as a picker.
    EXPECT_EQ(Utils().InitDateTimePicker(parent_, &Morning), E_FAIL);
}

}  // namespace
}  // namespace nimbrel::test
