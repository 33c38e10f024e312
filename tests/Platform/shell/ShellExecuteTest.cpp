/*
 * Calls ShellExecuteEx with web addresses and device files and checks both its answer and the
 * request the device recorded. A successful call leaves exactly one request of the expected kind;
 * a refused one leaves none and sets the expected error. Each case runs on its own TempDevice
 * holding a single document.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "shellapi.h"
#include "windows.h"

#include "device/Requests.h"
#include "kernel/Unicode.h"
#include "support/CaseName.h"
#include "support/TempDevice.h"

namespace nimbrel::test {
namespace {

struct ExecuteCase {
    std::string name;
    const char16_t* verb;
    const char16_t* file;
    const char16_t* directory;
    DWORD error;       // ERROR_SUCCESS when it is opened
    std::string kind;  // of the recorded request
};

void PrintTo(const ExecuteCase& c, std::ostream* out)
{
    *out << c.name;
}

class ShellExecuteTest : public ::testing::TestWithParam<ExecuteCase> {
protected:
    void SetUp() override
    {
        std::filesystem::create_directories(device_.FileSystem() / "My Documents");
        std::ofstream(device_.FileSystem() / "My Documents" / "notes.txt") << "notes";
    }

    // A new fixture is built for each case, so the counts of zero or one request are not disturbed
    // by other cases.
    TempDevice device_;
};

TEST_P(ShellExecuteTest, OpensWebAddressesAndDeviceFilesAndRecordsTheRequest)
{
    const ExecuteCase& c = GetParam();
    SHELLEXECUTEINFO info{};
    info.cbSize = sizeof info;
    info.lpVerb = c.verb;
    info.lpFile = c.file;
    info.lpDirectory = c.directory;
    info.nShow = SW_SHOWNORMAL;
    const BOOL opened = ShellExecuteEx(&info);
    const auto requests = device::ListRequests();
    if (c.error != ERROR_SUCCESS) {
        EXPECT_FALSE(opened);
        EXPECT_EQ(GetLastError(), c.error);
        // By the convention of ShellExecute, values up to 32 in hInstApp are errors and larger
        // ones mean success.
        EXPECT_LE(reinterpret_cast<ULONG_PTR>(info.hInstApp), 32u);
        EXPECT_TRUE(requests.empty());
        return;
    }
    ASSERT_TRUE(opened);
    EXPECT_GT(reinterpret_cast<ULONG_PTR>(info.hInstApp), 32u);
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].kind, c.kind);
    // The file is recorded as the caller passed it: for the case with a directory that is
    // "notes.txt", not the joined path.
    EXPECT_EQ(requests[0].fields["lpFile"], kernel::ToUtf8(c.file));
    EXPECT_EQ(requests[0].fields["nShow"], SW_SHOWNORMAL);
}

// The scheme is matched without regard to case, and a null verb works like "open". A relative name
// is looked up in lpDirectory. A path that climbs above the device's root is denied rather than
// reported as not found, and an unsupported scheme or verb gives ERROR_NO_ASSOCIATION.
INSTANTIATE_TEST_SUITE_P(Shell, ShellExecuteTest,
    ::testing::Values(
        ExecuteCase{"update_page", u"open", u"http://www.example.com/mobile/update.aspx?id=1&ver=1.2", nullptr,
            ERROR_SUCCESS, "browse"},
        ExecuteCase{"secure_address_without_verb", nullptr, u"HTTPS://example.com/", nullptr, ERROR_SUCCESS,
            "browse"},
        ExecuteCase{"device_file", u"open", u"\\My Documents\\notes.txt", nullptr, ERROR_SUCCESS, "open"},
        ExecuteCase{"file_in_a_directory", u"open", u"notes.txt", u"\\My Documents", ERROR_SUCCESS, "open"},
        ExecuteCase{"missing_file", u"open", u"\\My Documents\\none.txt", nullptr, ERROR_FILE_NOT_FOUND, ""},
        ExecuteCase{"outside_the_device", u"open", u"\\..\\..\\etc\\passwd", nullptr, ERROR_ACCESS_DENIED, ""},
        ExecuteCase{"other_scheme", u"open", u"mailto:support@example.com", nullptr, ERROR_NO_ASSOCIATION, ""},
        ExecuteCase{"other_verb", u"print", u"http://example.com/", nullptr, ERROR_NO_ASSOCIATION, ""},
        ExecuteCase{"no_file", u"open", u"", nullptr, ERROR_FILE_NOT_FOUND, ""}),
    NameOfCase());

}  // namespace
}  // namespace nimbrel::test
