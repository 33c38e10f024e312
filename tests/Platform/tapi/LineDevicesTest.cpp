// The line devices made from the device configuration, read back through the
// telephony calls the way the program looks for its own number: negotiate,
// read each line's name, then the chosen line's address.
#include <gtest/gtest.h>

#include "device/Config.h"
#include "winbase.h"
#include "support/CaseName.h"
#include "support/TempDevice.h"
#include "TapiTesting.h"

namespace nimbrel::test {
namespace {

// Writes telephony settings to the device, opens a line session and compares what the telephony
// calls report with the expected names and addresses. For each device id the test negotiates a
// version, then uses it to read the line's capabilities and those of its address; both reads go
// through one helper that enlarges its buffer when the first was too small. The remaining tests
// cover when a session picks up the settings and what becomes of its event at shutdown.
struct Line {
    std::u16string name;
    std::u16string address;
};

// line, number and otherLines are written to the phone settings as they stand. The position in
// expected is the device id.
struct LinesCase {
    std::string name;
    std::string line;
    std::string number;
    std::string otherLines;
    std::vector<Line> expected;  // in device-id order
};

void PrintTo(const LinesCase& c, std::ostream* out)
{
    *out << c.name;
}

// The other lines are split at commas, trimmed, and dropped when nothing remains: " Hayes
// Compatible on COM1,, Bluetooth " makes devices 0 and 1, and the cellular line follows as device
// 2. The number belongs to the cellular line; the others have no address.
const std::vector<LinesCase> LinesCases = {
    {"stock phone", "Cellular Line", "+15550100100", "", {{u"Cellular Line", u"+15550100100"}}},
    {"no telephony at all", "", "+15550100100", "", {}},
    {"other lines only", "", "", "Serial Cable on COM1, IrDA", {{u"Serial Cable on COM1", u""}, {u"IrDA", u""}}},
    {"cellular line after the other lines", "Cellular Line", "+447700900123", " Hayes Compatible on COM1,, Bluetooth ",
        {{u"Hayes Compatible on COM1", u""}, {u"Bluetooth", u""}, {u"Cellular Line", u"+447700900123"}}},
    {"cellular line under another name", "GSM Line", "5550100", "", {{u"GSM Line", u"5550100"}}},
    {"cellular line without a number", "Cellular Line", "", "", {{u"Cellular Line", u""}}},
    {"name and number beyond ASCII", "Línea móvil", "+34 600 000 001", "", {{u"Línea móvil", u"+34 600 000 001"}}},
};

// Reads a capability structure: first with the fixed size, then grown to
// what the platform said it needs.
template <typename Caps, typename Read>
std::vector<DWORD> ReadGrowing(Read read)
{
    auto buffer = CapsBuffer<Caps>();
    // A buffer that is too small for the texts is no error: the call returns 0 and reports the
    // full size in dwNeededSize.
    EXPECT_EQ(read(reinterpret_cast<Caps*>(buffer.data())), 0);
    // Copied out now, because the buffer it is read from is replaced below.
    const DWORD needed = reinterpret_cast<Caps*>(buffer.data())->dwNeededSize;
    // Nothing beyond the fixed part, so the first read was already complete.
    if (needed <= sizeof(Caps))
        return buffer;
    buffer = CapsBuffer<Caps>(needed);
    EXPECT_EQ(read(reinterpret_cast<Caps*>(buffer.data())), 0);
    // With exactly the needed room, the texts must fill it to the end.
    EXPECT_EQ(reinterpret_cast<Caps*>(buffer.data())->dwUsedSize, needed);
    return buffer;
}

class LineDevices : public testing::TestWithParam<LinesCase> {
protected:
    TempDevice device;
};

TEST_P(LineDevices, EachConfiguredLineShowsItsNameAndAddress)
{
    const auto& c = GetParam();
    device::SetConfig("phone.line", c.line);
    device::SetConfig("phone.number", c.number);
    device::SetConfig("phone.otherlines", c.otherLines);

    LineSession session;
    ASSERT_EQ(session.Result(), 0);
    // Must stop the test on a mismatch, since the loop indexes expected by device id.
    ASSERT_EQ(session.Count(), c.expected.size());

    for (DWORD id = 0; id < session.Count(); ++id) {
        SCOPED_TRACE("device " + std::to_string(id));
        DWORD version = 0;
        // Filled with nonzero values, so the zeros checked below must have been written by the
        // call.
        LINEEXTENSIONID extension{1, 2, 3, 4};
        // The high word is the major version and the low word the minor, so this offers 1.4 to
        // 3.0. The calls below depend on the version it settles on, so a failure ends the test.
        ASSERT_EQ(lineNegotiateAPIVersion(session.App(), id, 0x00010004, 0x00030000, &version, &extension), 0);
        EXPECT_EQ(version, TAPI_CURRENT_VERSION);
        // The OR is zero just when all four parts are zero.
        EXPECT_EQ(extension.dwExtensionID0 | extension.dwExtensionID1 | extension.dwExtensionID2 |
                extension.dwExtensionID3, 0u);

        const auto devCaps = ReadGrowing<LINEDEVCAPS>(
            [&](LINEDEVCAPS* caps) { return lineGetDevCaps(session.App(), id, version, 0, caps); });
        const auto* dev = reinterpret_cast<const LINEDEVCAPS*>(devCaps.data());
        EXPECT_EQ(dev->dwStringFormat, static_cast<DWORD>(STRINGFORMAT_UNICODE));
        EXPECT_EQ(dev->dwNumAddresses, 1u);
        // The offset counts from the start of the structure, so the text is read out of the same
        // buffer.
        EXPECT_EQ(CapsText(dev, dev->dwLineNameOffset, dev->dwLineNameSize), c.expected[id].name);

        // The 0 after the device id is the address id; it is the valid one, as dwNumAddresses is
        // 1.
        const auto addressCaps = ReadGrowing<LINEADDRESSCAPS>(
            [&](LINEADDRESSCAPS* caps) { return lineGetAddressCaps(session.App(), id, 0, version, 0, caps); });
        const auto* address = reinterpret_cast<const LINEADDRESSCAPS*>(addressCaps.data());
        EXPECT_EQ(address->dwLineDeviceID, id);
        EXPECT_EQ(CapsText(address, address->dwAddressOffset, address->dwAddressSize), c.expected[id].address);
    }
    DWORD version = 0;
    LINEEXTENSIONID extension{};
    // Ids run from 0 to Count() - 1, so Count() is the first one past the end. On a device without
    // lines that is device 0.
    EXPECT_EQ(lineNegotiateAPIVersion(session.App(), session.Count(), TAPI_CURRENT_VERSION, TAPI_CURRENT_VERSION,
                  &version, &extension),
        LINEERR_BADDEVICEID);
}

INSTANTIATE_TEST_SUITE_P(Configurations, LineDevices, testing::ValuesIn(LinesCases), NameOfCase());

// The lines are those of the moment the session starts; a session started
// after a change sees the change.
TEST(LineSessions, KeepTheLinesTheyStartedWith)
{
    TempDevice device;
    // Has to start before the setting changes; the order of these three lines is the test.
    LineSession before;
    device::SetConfig("phone.otherlines", "IrDA");
    LineSession after;
    EXPECT_EQ(before.Count(), 1u);
    EXPECT_EQ(after.Count(), 2u);
    // The 64 extra bytes hold the name in one read: 13 characters and a terminator take 28.
    auto caps = CapsBuffer<LINEDEVCAPS>(sizeof(LINEDEVCAPS) + 64);
    auto* dev = reinterpret_cast<LINEDEVCAPS*>(caps.data());
    // The older session must still answer for its line after the change.
    ASSERT_EQ(lineGetDevCaps(before.App(), 0, TAPI_CURRENT_VERSION, 0, dev), 0);
    EXPECT_EQ(CapsText(dev, dev->dwLineNameOffset, dev->dwLineNameSize), u"Cellular Line");
}

// The session's event is clear (no line messages arrive) until lineShutdown
// closes it.
TEST(LineSessions, HandOutAnEventThatShutdownCloses)
{
    TempDevice device;
    LineSession session;
    ASSERT_EQ(session.Result(), 0);
    // A timeout of 0 asks for the state without waiting, and WAIT_TIMEOUT means valid but not
    // signalled.
    EXPECT_EQ(WaitForSingleObject(session.Event(), 0), static_cast<DWORD>(WAIT_TIMEOUT));
    session.Shutdown();
    // The wait fails, instead of timing out, because the handle is no longer valid.
    EXPECT_EQ(WaitForSingleObject(session.Event(), 0), static_cast<DWORD>(WAIT_FAILED));
}

}  // namespace
}  // namespace nimbrel::test
