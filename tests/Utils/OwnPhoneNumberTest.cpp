// GetOwnPhoneNumber on devices with different telephony lines: the number of
// the line named "Cellular Line", and an empty buffer on every failure.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "strsafe.h"
#include "tapi.h"

#include "UtilsTesting.h"
#include "device/Config.h"
#include "device/Database.h"
#include "device/DeviceDirectory.h"
#include "support/CaseName.h"
#include "support/TempDevice.h"

namespace nimbrel::test {
namespace {

struct LineCase {
    std::string name;
    std::string cellularLine;  // phone.line
    std::string number;        // phone.number
    std::string otherLines;    // phone.otherlines
    UINT capacity;
    DWORD addressNumber;
    HRESULT result;
    std::u16string shown;
};

class GetOwnPhoneNumberTest : public testing::TestWithParam<LineCase> {
protected:
    TempDevice device_;
};

TEST_P(GetOwnPhoneNumberTest, ReadsTheCellularLinesAddress)
{
    const auto& c = GetParam();
    device::SetConfig("phone.line", c.cellularLine);
    device::SetConfig("phone.number", c.number);
    device::SetConfig("phone.otherlines", c.otherLines);
    WCHAR buffer[256] = u"stale";
    EXPECT_EQ(Utils().GetOwnPhoneNumber(buffer, c.capacity, c.addressNumber), c.result);
    EXPECT_EQ(std::u16string(buffer), c.shown);
}

// A number longer than the 128 bytes left after the fixed parts of the
// capability structures in the first buffer, so that it must grow.
const std::string LongNumber = "+1555" + std::string(120, '7');

INSTANTIATE_TEST_SUITE_P(Lines, GetOwnPhoneNumberTest,
    testing::Values(LineCase{"the cellular line", "Cellular Line", "+15550100100", "", 256, 1, S_OK, u"+15550100100"},
        LineCase{"after other lines", "Cellular Line", "+15550100100", "Infrared, Bluetooth Modem", 256, 1, S_OK,
            u"+15550100100"},
        LineCase{"a number that needs a larger buffer", "Cellular Line", LongNumber, "", 256, 1, S_OK,
            std::u16string(LongNumber.begin(), LongNumber.end())},
        LineCase{"exactly fitting", "Cellular Line", "+15550100100", "", 13, 1, S_OK, u"+15550100100"},
        // A number cut short would be somebody else's.
        LineCase{"too long for the buffer", "Cellular Line", "+15550100100", "", 12, 1,
            STRSAFE_E_INSUFFICIENT_BUFFER, u""},
        LineCase{"no telephony line", "", "+15550100100", "", 256, 1, E_FAIL, u""},
        LineCase{"only other lines", "", "+15550100100", "Infrared, Cellular Line 2", 256, 1, E_FAIL, u""},
        LineCase{"a line of another name", "GSM Line", "+15550100100", "", 256, 1, E_FAIL, u""},
        LineCase{"a cellular line without a number", "Cellular Line", "", "", 256, 1, E_FAIL, u""},
        LineCase{"an address the line does not have", "Cellular Line", "+15550100100", "", 256, 2, E_FAIL, u""},
        LineCase{"address number 0", "Cellular Line", "+15550100100", "", 256, 0, E_FAIL, u""}),
    NameOfCase());

TEST(GetOwnPhoneNumber, GivesTelephonysErrorWhenItCannotStart)
{
    TempDevice device;
    // A device whose store cannot be opened (device.db is a folder):
    // telephony cannot read its lines and refuses to start.
    const auto broken = device.Path() / "broken";
    std::filesystem::create_directories(broken / "device.db");
    device::SetDirectory(broken);
    WCHAR buffer[256] = u"stale";
    const HRESULT result = Utils().GetOwnPhoneNumber(buffer, 256, 1);
    device::CloseConnection();
    device::SetDirectory(device.Path());
    EXPECT_EQ(result, HRESULT(LINEERR_OPERATIONFAILED));
    EXPECT_EQ(std::u16string(buffer), u"");
}

TEST(GetOwnPhoneNumber, RefusesNoBuffer)
{
    TempDevice device;
    WCHAR buffer[4] = u"abc";
    EXPECT_EQ(Utils().GetOwnPhoneNumber(nullptr, 256, 1), E_INVALIDARG);
    EXPECT_EQ(Utils().GetOwnPhoneNumber(buffer, 0, 1), E_INVALIDARG);
    EXPECT_EQ(std::u16string(buffer), u"abc");
}

}  // namespace
}  // namespace nimbrel::test
