// The late-bound wrappers against stand-in libraries that lie beside this
// test program: "utils" with exports 1 and 16 only, and "aygshell" with 209
// and 366.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>

#include "app/Settings.h"
#include "app/ShellLibrary.h"
#include "app/UtilityLibrary.h"
#include "support/CaseName.h"
#include "support/TempDevice.h"

namespace {

class LibraryWrappersTest : public ::testing::Test {
protected:
    nimbrel::test::TempDevice device_;
};

TEST_F(LibraryWrappersTest, PresentExportsGetTheArgumentsUnchanged)
{
    WCHAR buffer[39] = {};
    EXPECT_EQ(CreateGuidString(buffer, 39), 0x100 + 39);
    EXPECT_EQ(std::u16string(buffer), u"G");
    // Each argument has its own place in the sum: 5 for the window, 12 * 1000 for the second and
    // 160 for the third, together 12165.
    EXPECT_EQ(SetCounterText(reinterpret_cast<HWND>(5), 12, 160), 5 + 12000 + 160);
}

// Loaded once, the library is released by a single FreeLibrary, and then
// its detach runs. Unloading leaves the wrappers' slots pointing nowhere, so
// this runs in a child process of its own.
bool ReleasedByOneFree(const std::filesystem::path& detachedMarker)
{
    WCHAR buffer[39] = {};
    // Two working exports, a missing one and a repeated call: if any of them loaded the library
    // again, its reference count would rise above one.
    if (CreateGuidString(buffer, 39) != 0x100 + 39 || SetCounterText(nullptr, 1, 2) != 1002 ||
        ComposeSms(u"+1") != E_FAIL || CreateGuidString(buffer, 39) != 0x100 + 39)
        return false;
    // GetModuleHandleW adds no reference, so the single FreeLibrary below is set against the
    // wrappers' own load; with a second load the module would still be found afterwards.
    const HMODULE utils = GetModuleHandleW(u"utils");
    if (!utils || !FreeLibrary(utils))
        return false;
    return std::filesystem::exists(detachedMarker) && !GetModuleHandleW(u"utils");
}

TEST_F(LibraryWrappersTest, LibraryIsLoadedOnceForAllWrappers)
{
    const auto marker = device_.FileSystem() / "utils-detached.txt";
    // The child's exit code carries the verdict, and the parent's copy of the library stays loaded
    // for the other tests.
    EXPECT_EXIT(std::exit(ReleasedByOneFree(marker) ? 0 : 1), ::testing::ExitedWithCode(0), "");
}

struct MissingExportCase {
    std::string name;
    std::function<HRESULT()> call;
};

class MissingExportTest : public LibraryWrappersTest, public ::testing::WithParamInterface<MissingExportCase> {};

TEST_P(MissingExportTest, FailsOnEveryCall)
{
    EXPECT_EQ(GetParam().call(), E_FAIL);
    // The second call shows that a failed lookup is not remembered as a usable function.
    EXPECT_EQ(GetParam().call(), E_FAIL);
}

// At namespace scope because the lambdas in the table capture nothing and run long after it was
// built.
WCHAR textBuffer[260];
HANDLE fileHandle;
DWORD contactId;
ULONG count;
SYSTEMTIME someTime;

INSTANTIATE_TEST_SUITE_P(Cases, MissingExportTest,
    ::testing::Values(MissingExportCase{"GetQuotedModulePath", [] { return GetQuotedModulePath(textBuffer, 260); }},
        MissingExportCase{"ComposeSupportMail", [] { return ComposeSupportMail(u"s"); }},
        MissingExportCase{"ComposeMailWithText", [] { return ComposeMailWithText(u"s", u"b"); }},
        MissingExportCase{"ComposeSms", [] { return ComposeSms(u"+1"); }},
        MissingExportCase{"ComposeMail", [] { return ComposeMail(nullptr, u"s", u"b", nullptr, 0); }},
        MissingExportCase{"RegisterMissedCallNotification",
            [] { return RegisterMissedCallNotification(u"Nimbrel.MissedCalls", nullptr, 1026); }},
        MissingExportCase{"UnregisterMissedCallNotification",
            [] { return UnregisterMissedCallNotification(u"Nimbrel.MissedCalls"); }},
        MissingExportCase{"CreateUnicodeFile", [] { return CreateUnicodeFile(u"\\x.csv", &fileHandle); }},
        MissingExportCase{"ChooseContactId", [] { return ChooseContactId(nullptr, &contactId); }},
        MissingExportCase{"GetContentCount", [] { return GetContentCount(nullptr, &count); }},
        MissingExportCase{"EmptyFolders", [] { return EmptyFolders(nullptr, TRUE, nullptr, TRUE, nullptr); }},
        MissingExportCase{"GetOwnPhoneNumber", [] { return GetOwnPhoneNumber(textBuffer, 256, 1); }},
        MissingExportCase{"InitDateTimePicker", [] { return InitDateTimePicker(nullptr, &someTime); }}),
    nimbrel::test::NameOfCase());

TEST_F(LibraryWrappersTest, ListFillerWithoutItsExportReturnsQuietly)
{
    // There is no result to check: coming back at all, twice, is the test, and the call after it
    // shows that the library still serves.
    FillListFromStringTable(nullptr, nullptr, 242, 243, -1);
    FillListFromStringTable(nullptr, nullptr, 242, 243, -1);
    WCHAR buffer[39] = {};
    EXPECT_EQ(CreateGuidString(buffer, 39), 0x100 + 39) << "the library stays usable";
}

TEST_F(LibraryWrappersTest, ShellFunctionsGetTheArgumentsUnchanged)
{
    EXPECT_EQ(QueryShellCapability(0x200), 1u);
    EXPECT_EQ(QueryShellCapability(0x8000), 0u);

    HANDLE handle = nullptr;
    HWND window = nullptr;
    // Starts as FALSE, so the TRUE expected below must come from the library.
    BOOL found = FALSE;
    ASSERT_EQ(FindPreviousInstance(u"NimbrelClass", 1, &handle, &window, &found), S_OK);
    EXPECT_EQ(handle, reinterpret_cast<HANDLE>(0x1001));
    EXPECT_EQ(window, reinterpret_cast<HWND>(0x2001));
    EXPECT_TRUE(found);
    // E_INVALIDARG differs from the E_FAIL of a wrapper that cannot bind, so this is the library's
    // own refusal of the class name.
    EXPECT_EQ(FindPreviousInstance(u"OtherClass", 0, &handle, &window, &found), E_INVALIDARG);
}

TEST_F(LibraryWrappersTest, SettingsTakeUnicodeSmsFromTheShell)
{
    // The constructor alone has to fetch the answer from the shell, as nothing else is called
    // before the check.
    const Settings settings;
    EXPECT_TRUE(settings.UnicodeSms);
}

}  // namespace
