// The small text utilities: GUID strings, the quoted program path and the
// counter text.
#include <gtest/gtest.h>

#include <climits>
#include <filesystem>
#include <regex>
#include <string>

#include "strsafe.h"

#include "UtilsTesting.h"
#include "kernel/Unicode.h"
#include "support/CaseName.h"
#include "support/TempDevice.h"

namespace nimbrel::test {
namespace {

struct GuidCase {
    std::string name;
    UINT capacity;
    HRESULT result;
};

class CreateGuidStringTest : public testing::TestWithParam<GuidCase> {};

// The braced form has 32 hexadecimal digits, 4 hyphens and 2 braces, 38 characters in all, so 39
// with the terminator is the smallest capacity that works.
TEST_P(CreateGuidStringTest, WritesTheBracedFormWhenItFits)
{
    TempDevice device;
    // The UINT_MAX case claims far more room than these 300 characters, so it relies on the call
    // writing no more than the string itself.
    WCHAR buffer[300] = {};
    ASSERT_EQ(Utils().CreateGuidString(buffer, GetParam().capacity), GetParam().result);
    if (FAILED(GetParam().result))
        return;
    static const std::regex braced("\\{[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}\\}");
    EXPECT_TRUE(std::regex_match(kernel::ToUtf8(buffer), braced)) << kernel::ToUtf8(buffer);
}

INSTANTIATE_TEST_SUITE_P(Capacities, CreateGuidStringTest,
    testing::Values(GuidCase{"none", 0, E_OUTOFMEMORY}, GuidCase{"one short of the terminator", 38, E_OUTOFMEMORY},
        GuidCase{"exactly", 39, S_OK}, GuidCase{"a registry key name", 260, S_OK},
        GuidCase{"beyond int", UINT_MAX, S_OK}),
    NameOfCase());

TEST(CreateGuidString, GivesANewGuidEachCallAndRefusesNoBuffer)
{
    TempDevice device;
    WCHAR first[39] = {};
    WCHAR second[39] = {};
    ASSERT_EQ(Utils().CreateGuidString(first, 39), S_OK);
    ASSERT_EQ(Utils().CreateGuidString(second, 39), S_OK);
    EXPECT_NE(std::u16string(first), std::u16string(second));
    // A null buffer gets the same error as one that is too small, even though the capacity of 39
    // would do.
    EXPECT_EQ(Utils().CreateGuidString(nullptr, 39), E_OUTOFMEMORY);
}

// The running program, as the host knows it.
std::u16string QuotedProgramPath()
{
    return u"\"" + kernel::FromUtf8(std::filesystem::read_symlink("/proc/self/exe").string()) + u"\"";
}

struct PathCase {
    std::string name;
    // For a quoted path of 22 characters, slack 1 gives a capacity of 23, which just holds the
    // terminator. Slack 0 gives 22 and loses the terminator; -1 gives 21 and loses the closing
    // quote too.
    int slack;  // characters of capacity beyond the quoted path's length
    HRESULT result;
};

class GetQuotedModulePathTest : public testing::TestWithParam<PathCase> {};

TEST_P(GetQuotedModulePathTest, CopiesThePathInQuotesWhenItFits)
{
    TempDevice device;
    const std::u16string expected = QuotedProgramPath();
    WCHAR buffer[MAX_PATH + 10] = {};
    // Added as int because the slack can be negative.
    const UINT capacity = static_cast<UINT>(int(expected.size()) + GetParam().slack);
    ASSERT_EQ(Utils().GetQuotedModulePath(buffer, capacity), GetParam().result);
    if (SUCCEEDED(GetParam().result)) {
        EXPECT_EQ(std::u16string(buffer), expected);
    }
}

INSTANTIATE_TEST_SUITE_P(Capacities, GetQuotedModulePathTest,
    testing::Values(PathCase{"with room to spare", 20, S_OK}, PathCase{"exactly", 1, S_OK},
        PathCase{"no room for the terminator", 0, STRSAFE_E_INSUFFICIENT_BUFFER},
        PathCase{"no room for the closing quote", -1, STRSAFE_E_INSUFFICIENT_BUFFER}),
    NameOfCase());

// A capacity of 0 is reported as an invalid parameter, unlike a capacity that is merely too small,
// which gives the insufficient-buffer error.
TEST(GetQuotedModulePath, RefusesAnEmptyBuffer)
{
    TempDevice device;
    WCHAR buffer[1] = {};
    EXPECT_EQ(Utils().GetQuotedModulePath(buffer, 0), STRSAFE_E_INVALID_PARAMETER);
}

// For a failing call the expected text is the one the label had before.
struct CounterCase {
    std::string name;
    int count;
    int limit;
    HRESULT result;
    std::u16string shown;
};

class SetCounterTextTest : public testing::TestWithParam<CounterCase> {};

TEST_P(SetCounterTextTest, ShowsCountSlashLimit)
{
    TempDevice device;
    // The initial text "before" makes an untouched label distinguishable from one that was cleared
    // or given a shortened counter.
    HWND label = CreateWindowExW(0, u"STATIC", u"before", WS_POPUP, 0, 0, 60, 20, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(Utils().SetCounterText(label, GetParam().count, GetParam().limit), GetParam().result);
    WCHAR shown[40] = {};
    GetWindowTextW(label, shown, 40);
    EXPECT_EQ(std::u16string(shown), GetParam().shown);
    DestroyWindow(label);
}

// The limit is only displayed, not enforced: 161 of 160 is shown as it is. INT_MIN twice gives
// "-2147483648/-2147483648", 23 characters, which is refused as a whole, so the label keeps its
// text.
INSTANTIATE_TEST_SUITE_P(Counts, SetCounterTextTest,
    testing::Values(CounterCase{"a text", 12, 160, S_OK, u"12/160"}, CounterCase{"empty", 0, 160, S_OK, u"0/160"},
        CounterCase{"over the limit", 161, 160, S_OK, u"161/160"},
        CounterCase{"too long for the counter", INT_MIN, INT_MIN, STRSAFE_E_INSUFFICIENT_BUFFER, u"before"}),
    NameOfCase());

// The text "1/160" would fit, so the error can only come from setting it on a destroyed window.
TEST(SetCounterText, ReportsAWindowThatIsGone)
{
    TempDevice device;
    HWND label = CreateWindowExW(0, u"STATIC", u"", WS_POPUP, 0, 0, 60, 20, nullptr, nullptr, nullptr, nullptr);
    DestroyWindow(label);
    EXPECT_EQ(Utils().SetCounterText(label, 1, 160), E_FAIL);
}

}  // namespace
}  // namespace nimbrel::test
