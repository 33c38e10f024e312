// FormatLocalTime and FormatLocalDate: the texts in the user's locale, and
// a null text on every failure.
#include "app/LocalTimeText.h"

#include <gtest/gtest.h>

#include <string>

#include "support/TempDevice.h"

namespace {

// Hour 13 and minute 5 make the 12-hour clock and the padded minute visible in "1:05 PM". The day
// exists only because 2008 is a leap year, and wDayOfWeek stays 0.
SYSTEMTIME LeapDayAfternoon()
{
    SYSTEMTIME time{};
    time.wYear = 2008;
    time.wMonth = 2;
    time.wDay = 29;
    time.wHour = 13;
    time.wMinute = 5;
    time.wSecond = 9;
    return time;
}

class LocalTimeTextTest : public ::testing::Test {
protected:
    nimbrel::test::TempDevice device_;
};

TEST_F(LocalTimeTextTest, FormatsInTheUserLocale)
{
    const SYSTEMTIME time = LeapDayAfternoon();
    OwnedText text;
    ASSERT_EQ(FormatLocalTime(&time, TIME_NOSECONDS, &text), S_OK);
    EXPECT_EQ(std::u16string(text.get()), u"1:05 PM");
    // The text still holds the time here, so the call also has to replace an earlier text.
    ASSERT_EQ(FormatLocalDate(&time, DATE_SHORTDATE, &text), S_OK);
    EXPECT_EQ(std::u16string(text.get()), u"2/29/2008");
}

TEST_F(LocalTimeTextTest, FailuresLeaveNoText)
{
    // Starts from a text, so that null afterwards shows that the failing call itself cleared it.
    OwnedText text = CopyText(u"old");
    EXPECT_EQ(FormatLocalTime(nullptr, 0, &text), E_INVALIDARG);
    EXPECT_EQ(text, nullptr);

    const SYSTEMTIME time = LeapDayAfternoon();
    EXPECT_EQ(FormatLocalDate(&time, 0, nullptr), E_INVALIDARG);

    SYSTEMTIME impossible = time;
    impossible.wMonth = 13;
    text = CopyText(u"old");
    EXPECT_EQ(FormatLocalDate(&impossible, DATE_SHORTDATE, &text), E_FAIL);
    EXPECT_EQ(text, nullptr);
    // Copying the valid time again puts the month back to 2, which leaves hour 25 as the one
    // fault.
    impossible = time;
    impossible.wHour = 25;
    EXPECT_EQ(FormatLocalTime(&impossible, 0, &text), E_FAIL);
    EXPECT_EQ(text, nullptr);
}

}  // namespace
