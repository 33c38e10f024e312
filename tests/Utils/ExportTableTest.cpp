// The library's export table: sixteen functions by ordinal, none by name,
// neither through the platform's loader nor through the host's.
#include <gtest/gtest.h>

#include <dlfcn.h>

#include <set>

#include "UtilsTesting.h"
#include "kernel/Unicode.h"

namespace nimbrel::test {
namespace {

// Seventeen names for sixteen ordinals: DllMain, the entry point, has no ordinal in the table but
// must stay hidden as well.
constexpr const char* ExportNames[] = {"CreateGuidString", "GetQuotedModulePath", "ComposeSupportMail",
    "ComposeMailWithText", "ComposeSms", "ComposeMail", "FillListFromStringTable", "RegisterMissedCallNotification",
    "UnregisterMissedCallNotification", "CreateUnicodeFile", "ChooseContactId", "GetContentCount", "EmptyFolders",
    "GetOwnPhoneNumber", "InitDateTimePicker", "SetCounterText", "DllMain"};

TEST(UtilsExportTable, HoldsSixteenFunctionsByOrdinal)
{
    HMODULE library = UtilsLibrary();
    ASSERT_NE(library, nullptr) << "utils.so is built into the bin folder and loads";
    // The set collapses ordinals that share a function. A single null would still count as one
    // distinct element, so the size check alone would miss it; the null check inside the loop
    // covers that.
    std::set<FARPROC> functions;
    for (WORD ordinal = 1; ordinal <= UtilsExportCount; ++ordinal) {
        const FARPROC function = GetProcAddressW(library, MAKEINTRESOURCEW(ordinal));
        EXPECT_NE(function, nullptr) << "ordinal " << ordinal;
        functions.insert(function);
    }
    EXPECT_EQ(functions.size(), std::size_t(UtilsExportCount)) << "every ordinal has a function of its own";
    // Both neighbours of the valid range 1 to UtilsExportCount must be empty, so a function added
    // to the table without raising the count is noticed here.
    EXPECT_EQ(GetProcAddressW(library, MAKEINTRESOURCEW(0)), nullptr);
    EXPECT_EQ(GetProcAddressW(library, MAKEINTRESOURCEW(UtilsExportCount + 1)), nullptr);
}

TEST(UtilsExportTable, ReachesNothingByName)
{
    HMODULE library = UtilsLibrary();
    ASSERT_NE(library, nullptr);
    WCHAR path[MAX_PATH] = {};
    ASSERT_GT(GetModuleFileNameW(library, path, MAX_PATH), 0u);
    // RTLD_NOLOAD opens nothing new: it gives a handle only if the library is already in the
    // process. The handle still takes a reference, which the dlclose at the end gives back.
    void* host = dlopen(kernel::ToUtf8(path).c_str(), RTLD_NOW | RTLD_NOLOAD);
    ASSERT_NE(host, nullptr) << "the host's loader knows the library the platform loaded";
    for (const char* name : ExportNames) {
        std::u16string wide(name, name + std::char_traits<char>::length(name));
        EXPECT_EQ(GetProcAddressW(library, wide.c_str()), nullptr) << name;
        EXPECT_EQ(dlsym(host, name), nullptr) << name << " is hidden from the host's loader too";
    }
    dlclose(host);
}

}  // namespace
}  // namespace nimbrel::test
