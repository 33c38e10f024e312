// SystemParametersInfoW's platform type and GetVersionExW, read from the
// device configuration.
#include <gtest/gtest.h>

#include "windows.h"

#include "device/Config.h"
#include "support/CaseName.h"
#include "support/TempDevice.h"

namespace nimbrel::test {
namespace {

// bufferBytes counts bytes, not characters, because that is the unit SystemParametersInfoW is
// given. text is compared only when succeeds is true, so the refused cases leave it empty.
struct PlatformTypeCase {
    std::string name;
    std::string configured;  // empty: the default
    UINT bufferBytes;
    bool succeeds;
    std::u16string text;
};

class PlatformTypeTest : public ::testing::TestWithParam<PlatformTypeCase> {
protected:
    TempDevice device_;
};

TEST_P(PlatformTypeTest, CopiesTheTypeWhenItFits)
{
    const auto& c = GetParam();
    if (!c.configured.empty())
        device::SetConfig("platform.type", c.configured);
    WCHAR buffer[64];
    // The fill makes an untouched buffer recognisable: after a refusal, buffer[0] must still be
    // '#', so the call may not leave a partial text behind.
    std::fill(std::begin(buffer), std::end(buffer), u'#');
    SetLastError(0);
    EXPECT_EQ(SystemParametersInfoW(SPI_GETPLATFORMTYPE, c.bufferBytes, buffer, 0), c.succeeds ? TRUE : FALSE);
    if (c.succeeds) {
        EXPECT_EQ(std::u16string(buffer), c.text);
        return;
    }
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER));
    EXPECT_EQ(buffer[0], u'#');
}

// "SmartPhone" has 10 characters, so with its terminator it takes 11 units of 2 bytes, 22 in all.
// 22 is therefore the smallest size that succeeds, and 21 must fail outright instead of
// truncating.
INSTANTIATE_TEST_SUITE_P(Buffers, PlatformTypeTest,
    ::testing::Values(PlatformTypeCase{"default in 64 bytes", "", 64, true, u"SmartPhone"},
        PlatformTypeCase{"exactly the text and terminator", "", 22, true, u"SmartPhone"},
        PlatformTypeCase{"one byte short", "", 21, false, u""},
        PlatformTypeCase{"pocket pc", "PocketPC", 64, true, u"PocketPC"},
        PlatformTypeCase{"no room", "", 0, false, u""}),
    NameOfCase());

TEST(SystemParameters, RefusesAMissingBufferAndUnknownActions)
{
    TempDevice device;
    EXPECT_FALSE(SystemParametersInfoW(SPI_GETPLATFORMTYPE, 64, nullptr, 0));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
    // A usable buffer and size leave the unknown action as the only reason for the second refusal.
    WCHAR buffer[64];
    EXPECT_FALSE(SystemParametersInfoW(0x7777, 64, buffer, 0));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
}

TEST(Version, ComesFromTheConfiguration)
{
    TempDevice device;
    OSVERSIONINFOW info{};
    info.dwOSVersionInfoSize = sizeof info;
    ASSERT_TRUE(GetVersionExW(&info));
    EXPECT_EQ(info.dwMajorVersion, 5u);
    EXPECT_EQ(info.dwMinorVersion, 1u);
    EXPECT_EQ(info.dwBuildNumber, 14847u);
    EXPECT_EQ(info.dwPlatformId, static_cast<DWORD>(VER_PLATFORM_WIN32_CE));

    // The same structure is used again with its size field still set. The new values must show at
    // the next call, with "6.0" split into major 6 and minor 0.
    device::SetConfig("os.version", "6.0");
    device::SetConfig("os.build", "5700");
    ASSERT_TRUE(GetVersionExW(&info));
    EXPECT_EQ(info.dwMajorVersion, 6u);
    EXPECT_EQ(info.dwMinorVersion, 0u);
    EXPECT_EQ(info.dwBuildNumber, 5700u);
}

TEST(Version, ChecksTheStructureSize)
{
    TempDevice device;
    OSVERSIONINFOW info{};
    // A size that is too small must be refused before any field is filled, which is why
    // dwMajorVersion is still 0 below.
    info.dwOSVersionInfoSize = sizeof info - 4;
    EXPECT_FALSE(GetVersionExW(&info));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER));
    EXPECT_EQ(info.dwMajorVersion, 0u);
    EXPECT_FALSE(GetVersionExW(nullptr));
    // Five 4-byte fields and 128 characters of 2 bytes give 20 + 256 = 276, which holds only while
    // WCHAR is 16 bits wide.
    EXPECT_EQ(sizeof(OSVERSIONINFOW), 276u);  // the device's own size
}

}  // namespace
}  // namespace nimbrel::test
