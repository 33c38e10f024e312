// Device paths to host paths: where they land under fs/, and what is refused.
#include <gtest/gtest.h>

#include "kernel/DevicePath.h"
#include "support/CaseName.h"
#include "support/TempDevice.h"

namespace nimbrel::test {
namespace {

// Checks the mapping between device paths and host paths in both directions. DevicePathToHost is
// run over a table that gives either the expected place below the device's file system or the
// expected error, and HostPathToDevice is asked about host paths inside and outside that folder.
// Null needs a test of its own because the table keeps its paths as string objects.
struct PathCase {
    std::string name;
    std::u16string devicePath;
    DWORD error;
    std::string hostRelative;  // below fs/, when the path is accepted
};

class DevicePathTest : public ::testing::TestWithParam<PathCase> {
protected:
    TempDevice device_;
};

TEST_P(DevicePathTest, MapsOrRefuses)
{
    const auto& c = GetParam();
    // A marker value, so that a refused path can be seen to leave the output argument as it was.
    std::filesystem::path host = "untouched";
    EXPECT_EQ(kernel::DevicePathToHost(c.devicePath.c_str(), host), c.error);
    // The root is compared without appending the empty text, because joining an empty path adds a
    // trailing separator and the two paths would no longer be equal.
    if (c.error == ERROR_SUCCESS)
        EXPECT_EQ(host, c.hostRelative.empty() ? device_.FileSystem() : device_.FileSystem() / c.hostRelative);
    else
        EXPECT_EQ(host, "untouched");
}

// A parent step is refused even where the result would stay inside, as in \My
// Documents\..\Windows, while single dots and doubled separators are simply dropped.
INSTANTIATE_TEST_SUITE_P(Paths, DevicePathTest,
    ::testing::Values(PathCase{"backslashes", u"\\My Documents\\Nimbrel Backup.nbk", ERROR_SUCCESS,
                          "My Documents/Nimbrel Backup.nbk"},
        PathCase{"forward slashes", u"/My Documents/a.txt", ERROR_SUCCESS, "My Documents/a.txt"},
        PathCase{"no leading separator", u"Windows\\x", ERROR_SUCCESS, "Windows/x"},
        PathCase{"dots and doubled separators", u"\\a\\.\\\\b", ERROR_SUCCESS, "a/b"},
        PathCase{"root", u"\\", ERROR_SUCCESS, ""},
        PathCase{"parent of root", u"\\..\\device.db", ERROR_ACCESS_DENIED, ""},
        PathCase{"parent inside", u"\\My Documents\\..\\Windows", ERROR_ACCESS_DENIED, ""},
        PathCase{"parent with slashes", u"a/../../run", ERROR_ACCESS_DENIED, ""},
        PathCase{"empty", u"", ERROR_INVALID_PARAMETER, ""},
        PathCase{"drive colon", u"C:\\x", ERROR_INVALID_NAME, ""},
        PathCase{"wildcard", u"\\a*", ERROR_INVALID_NAME, ""},
        PathCase{"too long", u"\\" + std::u16string(MAX_PATH, u'a'), ERROR_FILENAME_EXCED_RANGE, ""}),
    NameOfCase());

TEST(DevicePathNull, IsInvalidParameter)
{
    TempDevice device;
    std::filesystem::path host;
    EXPECT_EQ(kernel::DevicePathToHost(nullptr, host), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
}

TEST(HostPathToDevice, GivesTheDevicePathOnlyInsideTheFileSystem)
{
    TempDevice device;
    EXPECT_EQ(kernel::HostPathToDevice(device.FileSystem() / "My Documents" / "a.nbk"), u"\\My Documents\\a.nbk");
    EXPECT_EQ(kernel::HostPathToDevice(device.FileSystem()), u"\\");
    EXPECT_EQ(kernel::HostPathToDevice(device.Path() / "device.db"), u"");
    // This path begins with the file system's folder but leads out of it, so comparing the leading
    // text alone would wrongly accept it.
    EXPECT_EQ(kernel::HostPathToDevice(device.FileSystem() / ".." / "run"), u"");
}

}  // namespace
}  // namespace nimbrel::test
