/*
 * Checks the device configuration against a temporary device made for each test. Stock values must
 * read back as text, refused values must throw and leave the stored one alone, and accepted values
 * must read back both as text and as integers. The parameterized suites take key and value from
 * the case tables.
 */
#include <gtest/gtest.h>

#include "device/Config.h"
#include "device/DeviceError.h"
#include "support/CaseName.h"
#include "support/TempDevice.h"

namespace nimbrel::device {
namespace {

struct DefaultCase {
    const char* name;
    const char* value;
};

class ConfigDefaults : public ::testing::TestWithParam<DefaultCase> {
protected:
    test::TempDevice device;
};

TEST_P(ConfigDefaults, FreshDeviceHasStockValue)
{
    EXPECT_EQ(GetConfig(GetParam().name), GetParam().value);
}

INSTANTIATE_TEST_SUITE_P(Device, ConfigDefaults,
    ::testing::Values(DefaultCase{"screen.width", "240"}, DefaultCase{"screen.height", "320"},
        DefaultCase{"screen.dpi", "96"}, DefaultCase{"platform.type", "SmartPhone"}, DefaultCase{"os.version", "5.1"},
        DefaultCase{"locale", "en-US"}, DefaultCase{"phone.line", "Cellular Line"},
        DefaultCase{"shell.capabilities", "0x8200"}),
    test::NameOfCase());

struct RejectedCase {
    const char* name;
    const char* value;
};

class ConfigRejects : public ::testing::TestWithParam<RejectedCase> {
protected:
    test::TempDevice device;
};

TEST_P(ConfigRejects, BadValueLeavesOldOne)
{
    // The table also holds a key that does not exist; it has no old value to read, so the throw is
    // all that is checked for it.
    const std::string before = IsConfigKey(GetParam().name) ? GetConfig(GetParam().name) : "";
    EXPECT_THROW(SetConfig(GetParam().name, GetParam().value), DeviceError);
    if (IsConfigKey(GetParam().name)) {
        EXPECT_EQ(GetConfig(GetParam().name), before);
    }
}

// Being a number is not enough: a width of 10 and a scale of 9 parse, yet must be refused.
INSTANTIATE_TEST_SUITE_P(Device, ConfigRejects,
    ::testing::Values(RejectedCase{"screen.dpi", "many"}, RejectedCase{"screen.width", "10"},
        RejectedCase{"display.backend", "vga"}, RejectedCase{"display.scale", "9"},
        RejectedCase{"no.such.key", "1"}),
    test::NameOfCase());

TEST(Config, SetValueIsReadBackAndParsedAsInteger)
{
    test::TempDevice device;
    SetConfig("screen.dpi", "192");
    SetConfig("shell.capabilities", "0x200");
    EXPECT_EQ(GetConfigInt("screen.dpi"), 192);
    EXPECT_EQ(GetConfigInt("shell.capabilities"), 0x200);
    // The list has an entry for each known key, not just the two set above.
    EXPECT_EQ(ListConfig().size(), ConfigKeys().size());
}

}  // namespace
}  // namespace nimbrel::device
