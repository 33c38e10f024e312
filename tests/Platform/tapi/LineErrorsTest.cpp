// The telephony calls' refusals: bad handles, device and address ids,
// versions and pointers, and the variable-size structure rules (too small
// for the fixed part: refused; too small for the texts: fixed part alone,
// dwNeededSize set, nothing written past it).
#include <gtest/gtest.h>

#include <cstring>
#include <functional>

#include "support/CaseName.h"
#include "support/TempDevice.h"
#include "TapiTesting.h"

namespace nimbrel::test {
namespace {

// A device with one line (the stock cellular line), a live session and a
// session that was shut down.
struct Sessions {
    // Must come first: both sessions read their lines from this device.
    TempDevice device;
    LineSession live;
    // Kept as a bare handle value, to be passed to calls after its session has ended.
    HLINEAPP dead = nullptr;

    // live is already open when the second session starts, so the two handles differ. No session
    // is opened afterwards that could be given the dead one's value again.
    Sessions()
    {
        LineSession ended;
        // Taken before Shutdown, while the session still has its handle.
        dead = ended.App();
        ended.Shutdown();
    }
};

// call makes one telephony call with something wrong in it and returns its code; expected is the
// exact error, not just any failure.
struct CallCase {
    std::string name;
    std::function<LONG(const Sessions&)> call;
    LONG expected;
};

void PrintTo(const CallCase& c, std::ostream* out)
{
    *out << c.name;
}

// The version the device settles on. Passed as both ends of a range, it leaves negotiation a
// single choice.
const DWORD V = TAPI_CURRENT_VERSION;
// Not null, and not obtained from lineInitializeEx, so it gets past a plain null check and has to
// be looked up. The initialisation test also uses it as a filler, to see whether the handle was
// overwritten.
const auto MadeUp = reinterpret_cast<HLINEAPP>(0x1234);

// Supplies both out arguments, so a refusal comes from the handle, the id or the range. The cases
// about missing out arguments call the function directly.
LONG Negotiate(HLINEAPP app, DWORD id, DWORD low, DWORD high)
{
    DWORD version = 0;
    LINEEXTENSIONID extension{};
    return lineNegotiateAPIVersion(app, id, low, high, &version, &extension);
}

LONG DevCaps(HLINEAPP app, DWORD id, DWORD version, DWORD extVersion)
{
    // 1024 bytes leave room for the fixed part and the stock line's text, so the size can't be the
    // reason for a refusal.
    auto buffer = CapsBuffer<LINEDEVCAPS>(1024);
    return lineGetDevCaps(app, id, version, extVersion, reinterpret_cast<LINEDEVCAPS*>(buffer.data()));
}

// id is the device and address the address on it; they are checked apart, with LINEERR_BADDEVICEID
// for the one and LINEERR_INVALADDRESSID for the other.
LONG AddressCaps(HLINEAPP app, DWORD id, DWORD address, DWORD version, DWORD extVersion)
{
    auto buffer = CapsBuffer<LINEADDRESSCAPS>(1024);
    return lineGetAddressCaps(app, id, address, version, extVersion,
        reinterpret_cast<LINEADDRESSCAPS*>(buffer.data()));
}

// Cases spoil one argument at a time, so the code doesn't depend on the order of the checks. The
// device has one line, so id 1 is already too high, and so is address 1. Of the version ranges,
// 0x10003 to 0x10004 ends below the device's version, 0x20001 to 0x30000 starts above it, and
// 0x30000 to 0x10000 contains nothing.
const std::vector<CallCase> CallCases = {
    {"negotiate on a null handle", [](const Sessions&) { return Negotiate(nullptr, 0, V, V); }, LINEERR_INVALAPPHANDLE},
    {"negotiate on a made up handle", [](const Sessions&) { return Negotiate(MadeUp, 0, V, V); },
        LINEERR_INVALAPPHANDLE},
    {"negotiate after shutdown", [](const Sessions& s) { return Negotiate(s.dead, 0, V, V); }, LINEERR_INVALAPPHANDLE},
    {"negotiate past the last device", [](const Sessions& s) { return Negotiate(s.live.App(), 1, V, V); },
        LINEERR_BADDEVICEID},
    {"negotiate device minus one", [](const Sessions& s) { return Negotiate(s.live.App(), 0xFFFFFFFF, V, V); },
        LINEERR_BADDEVICEID},
    {"negotiate without a version out",
        [](const Sessions& s) {
            LINEEXTENSIONID extension{};
            return lineNegotiateAPIVersion(s.live.App(), 0, V, V, nullptr, &extension);
        },
        LINEERR_INVALPOINTER},
    {"negotiate without an extension out",
        [](const Sessions& s) {
            DWORD version = 0;
            return lineNegotiateAPIVersion(s.live.App(), 0, V, V, &version, nullptr);
        },
        LINEERR_INVALPOINTER},
    {"negotiate below the device", [](const Sessions& s) { return Negotiate(s.live.App(), 0, 0x10003, 0x10004); },
        LINEERR_INCOMPATIBLEAPIVERSION},
    {"negotiate above the device", [](const Sessions& s) { return Negotiate(s.live.App(), 0, 0x20001, 0x30000); },
        LINEERR_INCOMPATIBLEAPIVERSION},
    {"negotiate an empty range", [](const Sessions& s) { return Negotiate(s.live.App(), 0, 0x30000, 0x10000); },
        LINEERR_INCOMPATIBLEAPIVERSION},
    {"device caps after shutdown", [](const Sessions& s) { return DevCaps(s.dead, 0, V, 0); },
        LINEERR_INVALAPPHANDLE},
    {"device caps of device minus one", [](const Sessions& s) { return DevCaps(s.live.App(), 0xFFFFFFFF, V, 0); },
        LINEERR_BADDEVICEID},
    {"device caps in version 1.4", [](const Sessions& s) { return DevCaps(s.live.App(), 0, 0x10004, 0); },
        LINEERR_INCOMPATIBLEAPIVERSION},
    {"device caps with an extension version", [](const Sessions& s) { return DevCaps(s.live.App(), 0, V, 1); },
        LINEERR_INCOMPATIBLEEXTVERSION},
    {"device caps into null", [](const Sessions& s) { return lineGetDevCaps(s.live.App(), 0, V, 0, nullptr); },
        LINEERR_INVALPOINTER},
    {"address caps on a made up handle", [](const Sessions&) { return AddressCaps(MadeUp, 0, 0, V, 0); },
        LINEERR_INVALAPPHANDLE},
    {"address caps of device minus one",
        [](const Sessions& s) { return AddressCaps(s.live.App(), 0xFFFFFFFF, 0, V, 0); }, LINEERR_BADDEVICEID},
    {"address caps of a second address", [](const Sessions& s) { return AddressCaps(s.live.App(), 0, 1, V, 0); },
        LINEERR_INVALADDRESSID},
    {"address caps in version 3.0", [](const Sessions& s) { return AddressCaps(s.live.App(), 0, 0, 0x30000, 0); },
        LINEERR_INCOMPATIBLEAPIVERSION},
    {"address caps into null",
        [](const Sessions& s) { return lineGetAddressCaps(s.live.App(), 0, 0, V, 0, nullptr); },
        LINEERR_INVALPOINTER},
    {"shutdown twice", [](const Sessions& s) { return lineShutdown(s.dead); }, LINEERR_INVALAPPHANDLE},
    {"shutdown of a made up handle", [](const Sessions&) { return lineShutdown(MadeUp); }, LINEERR_INVALAPPHANDLE},
};

class LineCallErrors : public testing::TestWithParam<CallCase> {
protected:
    // Built anew for each case, so a case can't disturb the next one's sessions.
    Sessions sessions;
};

TEST_P(LineCallErrors, AreRefusedWithTheirCode)
{
    // Had the live session failed to open, cases that use its handle would be refused for the
    // wrong reason.
    ASSERT_EQ(sessions.live.Result(), 0);
    EXPECT_EQ(GetParam().call(sessions), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Calls, LineCallErrors, testing::ValuesIn(CallCases), NameOfCase());

// change gets parameters and a version that are valid as they stand and spoils or varies them;
// doing nothing is the plain successful case. An expected value of 0 means that the session opens.
struct InitCase {
    std::string name;
    std::function<void(LINEINITIALIZEEXPARAMS&, DWORD& version)> change;
    LONG expected;
};

void PrintTo(const InitCase& c, std::ostream* out)
{
    *out << c.name;
}

// 24 bytes is the least that is accepted, so 20 is too small, while sizeof may be larger where
// handles are wider. A caller of version 0x30001 is newer than the device and still gets a
// session, but one of 0x10004 is refused.
const std::vector<InitCase> InitCases = {
    {"the structure size", [](LINEINITIALIZEEXPARAMS&, DWORD&) {}, 0},
    {"the device's 24 bytes", [](LINEINITIALIZEEXPARAMS& p, DWORD&) { p.dwTotalSize = 24; }, 0},
    {"a newer caller", [](LINEINITIALIZEEXPARAMS&, DWORD& v) { v = 0x30001; }, 0},
    {"parameters too small", [](LINEINITIALIZEEXPARAMS& p, DWORD&) { p.dwTotalSize = 20; },
        LINEERR_STRUCTURETOOSMALL},
    {"the hidden window model",
        [](LINEINITIALIZEEXPARAMS& p, DWORD&) { p.dwOptions = LINEINITIALIZEEXOPTION_USEHIDDENWINDOW; },
        LINEERR_INVALPARAM},
    {"a completion port",
        [](LINEINITIALIZEEXPARAMS& p, DWORD&) { p.dwOptions = LINEINITIALIZEEXOPTION_USECOMPLETIONPORT; },
        LINEERR_INVALPARAM},
    {"a caller of version 1.4", [](LINEINITIALIZEEXPARAMS&, DWORD& v) { v = 0x10004; },
        LINEERR_INCOMPATIBLEAPIVERSION},
};

class LineInitialize : public testing::TestWithParam<InitCase> {
protected:
    TempDevice device;
};

TEST_P(LineInitialize, ChecksVersionAndParameters)
{
    LINEINITIALIZEEXPARAMS params{};
    params.dwTotalSize = sizeof(params);
    // The event model is the one accepted here; it needs no callback, so null is passed for that
    // below.
    params.dwOptions = LINEINITIALIZEEXOPTION_USEEVENT;
    DWORD version = V;
    GetParam().change(params, version);
    // Filler values: a null handle or a count of 1 afterwards shows that the call wrote them.
    HLINEAPP app = MadeUp;
    DWORD count = 99;
    const LONG result = lineInitializeEx(&app, nullptr, nullptr, nullptr, &count, &version, &params);
    EXPECT_EQ(result, GetParam().expected);
    // Even when refusing, the call says how much room it needs, so a caller can try again.
    if (result == LINEERR_STRUCTURETOOSMALL) {
        EXPECT_EQ(params.dwNeededSize, 24u);
    }
    if (result != 0) {
        // A failed call must clear the handle. There is no session to shut down on this path, so
        // the test ends here.
        EXPECT_EQ(app, nullptr);
        return;
    }
    // The version is an in and out argument: the caller that came with 0x30001 finds V in it
    // afterwards.
    EXPECT_EQ(version, V);
    EXPECT_EQ(count, 1u);
    EXPECT_NE(params.Handles.hEvent, nullptr);
    // Stays 24 even when dwTotalSize was larger, as it counts what was filled in, not what was
    // offered.
    EXPECT_EQ(params.dwUsedSize, 24u);
    EXPECT_EQ(lineShutdown(app), 0);
}

INSTANTIATE_TEST_SUITE_P(Parameters, LineInitialize, testing::ValuesIn(InitCases), NameOfCase());

TEST(LineInitializeEx, RefusesMissingOutArguments)
{
    TempDevice device;
    LINEINITIALIZEEXPARAMS params{};
    params.dwTotalSize = sizeof(params);
    params.dwOptions = LINEINITIALIZEEXOPTION_USEEVENT;
    HLINEAPP app = nullptr;
    DWORD count = 0, version = V;
    // The four calls leave out one pointer each, in argument order: handle, count, version,
    // parameters. The rest are valid, so the refusal is due to the missing one.
    EXPECT_EQ(lineInitializeEx(nullptr, nullptr, nullptr, nullptr, &count, &version, &params), LINEERR_INVALPOINTER);
    EXPECT_EQ(lineInitializeEx(&app, nullptr, nullptr, nullptr, nullptr, &version, &params), LINEERR_INVALPOINTER);
    EXPECT_EQ(lineInitializeEx(&app, nullptr, nullptr, nullptr, &count, nullptr, &params), LINEERR_INVALPOINTER);
    EXPECT_EQ(lineInitializeEx(&app, nullptr, nullptr, nullptr, &count, &version, nullptr), LINEERR_INVALPOINTER);
}

// Buffer sizes around the fixed part and the whole structure. The buffer is
// larger than dwTotalSize and filled with a pattern, to see what the call
// wrote: below the fixed part only dwNeededSize.
enum class Size { BelowFixed, Fixed, BelowNeeded, Needed };

// The unnamed namespace keeps this type apart from the SizeCase of the structure size tests, which
// has other members.
struct SizeCase {
    std::string name;
    bool address;  // lineGetAddressCaps, else lineGetDevCaps
    Size size;
};

void PrintTo(const SizeCase& c, std::ostream* out)
{
    *out << c.name;
}

// The same four sizes for both calls, since both structures follow the same rules.
const std::vector<SizeCase> SizeCases = {
    {"device caps below the fixed part", false, Size::BelowFixed},
    {"device caps of the fixed part", false, Size::Fixed},
    {"device caps short of the name", false, Size::BelowNeeded},
    {"device caps as needed", false, Size::Needed},
    {"address caps below the fixed part", true, Size::BelowFixed},
    {"address caps of the fixed part", true, Size::Fixed},
    {"address caps short of the number", true, Size::BelowNeeded},
    {"address caps as needed", true, Size::Needed},
};

class LineCapsSizes : public testing::TestWithParam<SizeCase> {
protected:
    TempDevice device;
};

TEST_P(LineCapsSizes, FollowTheVariableStructureRules)
{
    const auto& c = GetParam();
    LineSession session;
    ASSERT_EQ(session.Result(), 0);
    // The texts of the stock device, which this test leaves unconfigured; the sizes below are
    // worked out from them.
    const std::u16string text = c.address ? u"+15550100100" : u"Cellular Line";
    const DWORD fixed = c.address ? sizeof(LINEADDRESSCAPS) : sizeof(LINEDEVCAPS);
    // The terminator counts. "Cellular Line" has 13 characters, so it adds 14 * 2 = 28 bytes; the
    // number has 12 and adds 26.
    const DWORD needed = fixed + static_cast<DWORD>((text.size() + 1) * sizeof(char16_t));
    DWORD total = needed;
    switch (c.size) {
    // One DWORD short of the fixed part, the nearest refused size that keeps whole DWORDs.
    case Size::BelowFixed: total = fixed - 4; break;
    case Size::Fixed: total = fixed; break;
    // One character short, so the text would fit without its terminator but must not be written.
    case Size::BelowNeeded: total = needed - 2; break;
    case Size::Needed: break;
    }

    constexpr BYTE Pattern = 0xCD;
    // Extra room behind the structure, to catch writes past dwTotalSize without running out of the
    // buffer. DWORD elements give the alignment the structures need.
    std::vector<DWORD> buffer((needed + 64) / sizeof(DWORD));
    std::memset(buffer.data(), Pattern, buffer.size() * sizeof(DWORD));
    // dwTotalSize is the first member. It goes in after the fill and before the call, which reads
    // it to learn how much it may write.
    buffer[0] = total;
    const LONG result = c.address
        ? lineGetAddressCaps(session.App(), 0, 0, V, 0, reinterpret_cast<LINEADDRESSCAPS*>(buffer.data()))
        : lineGetDevCaps(session.App(), 0, V, 0, reinterpret_cast<LINEDEVCAPS*>(buffer.data()));

    const auto* bytes = reinterpret_cast<const BYTE*>(buffer.data());
    if (c.size == Size::BelowFixed) {
        EXPECT_EQ(result, LINEERR_STRUCTURETOOSMALL);
        EXPECT_EQ(buffer[1], needed) << "dwNeededSize";
        // Starts at byte 8, behind dwTotalSize, which the test wrote, and dwNeededSize, which the
        // call may write.
        for (std::size_t i = 2 * sizeof(DWORD); i < buffer.size() * sizeof(DWORD); ++i)
            ASSERT_EQ(bytes[i], Pattern) << "byte " << i << " was written";
        return;
    }
    ASSERT_EQ(result, 0);
    EXPECT_EQ(buffer[0], total);
    EXPECT_EQ(buffer[1], needed) << "dwNeededSize";
    // One character short counts the same as no room for text at all: the fixed part is filled and
    // the text left out whole.
    const bool fits = c.size == Size::Needed;
    EXPECT_EQ(buffer[2], fits ? needed : fixed) << "dwUsedSize";
    // Starts at the used size, not at total. With BelowNeeded the 24 or 26 bytes between the two
    // were offered to the call, and they must still hold the pattern, so a cut-off text would
    // show.
    for (std::size_t i = fits ? needed : fixed; i < buffer.size() * sizeof(DWORD); ++i)
        ASSERT_EQ(bytes[i], Pattern) << "byte " << i << " was written";

    DWORD offset = 0, size = 0;
    if (c.address) {
        const auto* caps = reinterpret_cast<const LINEADDRESSCAPS*>(buffer.data());
        offset = caps->dwAddressOffset;
        size = caps->dwAddressSize;
    } else {
        const auto* caps = reinterpret_cast<const LINEDEVCAPS*>(buffer.data());
        offset = caps->dwLineNameOffset;
        size = caps->dwLineNameSize;
    }
    // The size includes the terminator: 28 for the name, 26 for the number. Without room for the
    // text, size and offset are both 0, so a caller has nothing to follow.
    EXPECT_EQ(size, fits ? needed - fixed : 0u);
    // The text begins directly behind the fixed part, which is why needed is simply the sum of the
    // two.
    EXPECT_EQ(offset, fits ? fixed : 0u);
    if (fits) {
        EXPECT_EQ(CapsText(buffer.data(), offset, size), text);
    }
}

INSTANTIATE_TEST_SUITE_P(Buffers, LineCapsSizes, testing::ValuesIn(SizeCases), NameOfCase());

}  // namespace
}  // namespace nimbrel::test
