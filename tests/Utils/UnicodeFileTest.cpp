// CreateUnicodeFile: a new file that starts with the UTF-16 byte-order mark,
// its handle positioned after it; every failure leaves the invalid handle and
// no open file behind.
#include <gtest/gtest.h>

#include <sys/resource.h>

#include <csignal>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "UtilsTesting.h"
#include "support/CaseName.h"
#include "support/TempDevice.h"

namespace nimbrel::test {
namespace {

std::vector<unsigned char> HostBytes(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class UnicodeFileTest : public testing::Test {
protected:
    TempDevice device_;
};

TEST_F(UnicodeFileTest, StartsWithTheMarkAndHandsOutTheHandleAfterIt)
{
    std::filesystem::create_directories(device_.FileSystem());
    // An earlier export of the same name is replaced.
    std::ofstream(device_.FileSystem() / "Nimbrel Export.csv") << "an older, longer export";

    HANDLE file = nullptr;
    ASSERT_EQ(Utils().CreateUnicodeFile(u"\\Nimbrel Export.csv", &file), S_OK);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    const char16_t text[] = u"Anna\t5";
    DWORD written = 0;
    ASSERT_TRUE(WriteFile(file, text, 12, &written, nullptr));
    ASSERT_TRUE(CloseHandle(file));

    const std::vector<unsigned char> expected = {
        0xFF, 0xFE, 'A', 0, 'n', 0, 'n', 0, 'a', 0, '\t', 0, '5', 0};
    EXPECT_EQ(HostBytes(device_.FileSystem() / "Nimbrel Export.csv"), expected);
}

TEST_F(UnicodeFileTest, OpensTheFileForItsCallerAlone)
{
    HANDLE file = nullptr;
    ASSERT_EQ(Utils().CreateUnicodeFile(u"\\export.csv", &file), S_OK);
    HANDLE second = nullptr;
    EXPECT_EQ(Utils().CreateUnicodeFile(u"\\export.csv", &second), E_FAIL);
    EXPECT_EQ(second, INVALID_HANDLE_VALUE);
    ASSERT_TRUE(CloseHandle(file));
    // The refused second call left the first one's file alone.
    EXPECT_EQ(HostBytes(device_.FileSystem() / "export.csv"), (std::vector<unsigned char>{0xFF, 0xFE}));
}

struct FailureCase {
    std::string name;
    LPCWSTR path;
};

class UnicodeFileFailureTest : public testing::TestWithParam<FailureCase> {
protected:
    TempDevice device_;
};

TEST_P(UnicodeFileFailureTest, GivesTheInvalidHandle)
{
    HANDLE file = nullptr;
    EXPECT_EQ(Utils().CreateUnicodeFile(GetParam().path, &file), E_FAIL);
    EXPECT_EQ(file, INVALID_HANDLE_VALUE);
}

INSTANTIATE_TEST_SUITE_P(Paths, UnicodeFileFailureTest,
    testing::Values(FailureCase{"in a folder that does not exist", u"\\No Such Folder\\export.csv"},
        FailureCase{"outside the device", u"\\..\\export.csv"}, FailureCase{"without path", nullptr}),
    NameOfCase());

// While it lives, files of this process cannot grow beyond one byte, as on
// a storage card with one byte left.
class OneByteLeft {
public:
    OneByteLeft()
    {
        getrlimit(RLIMIT_FSIZE, &saved_);
        previousHandler_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit tiny = saved_;
        tiny.rlim_cur = 1;
        setrlimit(RLIMIT_FSIZE, &tiny);
    }
    ~OneByteLeft()
    {
        setrlimit(RLIMIT_FSIZE, &saved_);
        std::signal(SIGXFSZ, previousHandler_);
    }
    OneByteLeft(const OneByteLeft&) = delete;
    OneByteLeft& operator=(const OneByteLeft&) = delete;

private:
    rlimit saved_{};
    void (*previousHandler_)(int) = SIG_DFL;
};

TEST_F(UnicodeFileTest, RemovesAFileThatDidNotTakeItsMark)
{
    std::filesystem::create_directories(device_.FileSystem());
    HANDLE file = nullptr;
    HRESULT result = S_OK;
    {
        OneByteLeft full;
        result = Utils().CreateUnicodeFile(u"\\export.csv", &file);
    }
    EXPECT_EQ(result, E_FAIL);
    EXPECT_EQ(file, INVALID_HANDLE_VALUE);
    // No file with a mark cut short stays behind, and none stays open: the
    // same name can be created again at once.
    EXPECT_FALSE(std::filesystem::exists(device_.FileSystem() / "export.csv"));
    ASSERT_EQ(Utils().CreateUnicodeFile(u"\\export.csv", &file), S_OK);
    EXPECT_TRUE(CloseHandle(file));
}

TEST(UnicodeFile, RefusesNoHandle)
{
    TempDevice device;
    EXPECT_EQ(Utils().CreateUnicodeFile(u"\\export.csv", nullptr), E_INVALIDARG);
    EXPECT_FALSE(std::filesystem::exists(device.FileSystem() / "export.csv"));
}

}  // namespace
}  // namespace nimbrel::test
