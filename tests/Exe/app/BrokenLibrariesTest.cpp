// The late-bound wrappers when "utils" and "aygshell" are files that do not
// load (they lie beside this test program, so nothing else is found).
#include <gtest/gtest.h>

#include "app/Settings.h"
#include "app/ShellLibrary.h"
#include "app/UtilityLibrary.h"
#include "support/TempDevice.h"

namespace {

class BrokenLibrariesTest : public ::testing::Test {
protected:
    nimbrel::test::TempDevice device_;
};

TEST_F(BrokenLibrariesTest, UtilityWrappersFailEveryTime)
{
    WCHAR buffer[39] = {};
    EXPECT_EQ(CreateGuidString(buffer, 39), E_FAIL);
    EXPECT_EQ(CreateGuidString(buffer, 39), E_FAIL);
    EXPECT_EQ(SetCounterText(nullptr, 12, 160), E_FAIL);
    FillListFromStringTable(nullptr, nullptr, 242, 243, -1);
    EXPECT_EQ(GetModuleHandleW(u"utils"), nullptr);
}

TEST_F(BrokenLibrariesTest, ShellAnswersAreNoAndFailure)
{
    EXPECT_EQ(QueryShellCapability(0x8000), 0u);
    HANDLE handle = nullptr;
    HWND window = nullptr;
    BOOL found = TRUE;
    EXPECT_EQ(FindPreviousInstance(u"NimbrelClass", 0, &handle, &window, &found), E_FAIL);
    EXPECT_EQ(FindPreviousInstance(u"NimbrelClass", 0, &handle, &window, &found), E_FAIL);
}

TEST_F(BrokenLibrariesTest, SettingsWithoutTheShellHaveNoUnicodeSms)
{
    const Settings settings;
    EXPECT_FALSE(settings.UnicodeSms);
}

}  // namespace
