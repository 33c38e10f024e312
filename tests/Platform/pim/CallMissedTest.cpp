// nimbrel-device call missed, run as a program: the caller values under
// HKLM\System\State\Phone as a program reads them, then the missed-call
// count under HKCU\System\State\Phone raised by one.
#include <gtest/gtest.h>

#include "pim/ContactStore.h"
#include "registry/Registry.h"
#include "support/CaseName.h"
#include "PimTesting.h"

namespace nimbrel::test {
namespace {

using registry::Root;

constexpr std::u16string_view PhoneState = u"System\\State\\Phone";

struct MissedCase {
    std::string name;
    std::string from;
    std::u16string caller;  // the contact's name; empty for an unknown caller
    CEPROPID property;
};

void PrintTo(const MissedCase& c, std::ostream* out)
{
    *out << c.name;
}

const std::vector<MissedCase> MissedCases = {
    {"a contact's mobile number", "+15550100101", u"Anna Berg", PIMPR_MOBILE_TELEPHONE_NUMBER},
    {"a contact's work number written differently", "(555) 010-0301", u"Anna Berg", PIMPR_BUSINESS_TELEPHONE_NUMBER},
    {"a contact's home number", "555 0100 202", u"Bo Lind", PIMPR_HOME_TELEPHONE_NUMBER},
    {"one contact's work number and another's mobile", "+1 555 0100 102", u"Bo Lind", PIMPR_MOBILE_TELEPHONE_NUMBER},
    {"an unknown number", "+1 555 0199 999", u"", 0},
};

class CallMissed : public testing::TestWithParam<MissedCase> {
protected:
    TempDevice device;
    DWORD anna = 0;
    DWORD bo = 0;

    void SetUp() override
    {
        // Carla comes first, so that the mobile number wins over her work
        // number by kind and not by order.
        pim::AddContact({0, u"Carla Diaz", u"", u"", u"+1 555 0100 102"});
        anna = pim::AddContact({0, u"Anna Berg", u"+1 555 0100 101", u"", u"+1 555 0100 301"});
        bo = pim::AddContact({0, u"Bo Lind", u"+1 555 0100 102", u"+1 555 0100 202", u""});
        // What an earlier call left behind.
        ASSERT_EQ(registry::SetString(Root::LocalMachine, PhoneState, u"Last Incoming Caller Name", u"Old Caller"),
            ERROR_SUCCESS);
        ASSERT_EQ(registry::SetDword(Root::CurrentUser, PhoneState, u"Missed Call Count", 2), ERROR_SUCCESS);
    }
};

TEST_P(CallMissed, RecordsTheCallerThenRaisesTheCount)
{
    const auto& c = GetParam();
    std::string output;
    ASSERT_EQ(RunProgram("nimbrel-device", {"call", "missed", "--from", c.from}, &output), 0) << output;

    const DWORD expectedOid = c.caller == u"Anna Berg" ? anna : c.caller == u"Bo Lind" ? bo : 0;
    DWORD oid = 99, property = 99, count = 0;
    std::u16string name, number;
    ASSERT_EQ(registry::GetDword(Root::LocalMachine, PhoneState, u"Last Incoming Caller OID", oid), ERROR_SUCCESS);
    ASSERT_EQ(registry::GetString(Root::LocalMachine, PhoneState, u"Last Incoming Caller Name", name), ERROR_SUCCESS);
    ASSERT_EQ(registry::GetDword(Root::LocalMachine, PhoneState, u"Last Incoming Caller PropID", property),
        ERROR_SUCCESS);
    ASSERT_EQ(registry::GetString(Root::LocalMachine, PhoneState, u"Last Incoming Caller Number", number),
        ERROR_SUCCESS);
    ASSERT_EQ(registry::GetDword(Root::CurrentUser, PhoneState, u"Missed Call Count", count), ERROR_SUCCESS);
    EXPECT_EQ(oid, expectedOid);
    EXPECT_EQ(name, c.caller);
    EXPECT_EQ(property, c.property);
    EXPECT_EQ(number, std::u16string(c.from.begin(), c.from.end())) << "the number as dialled";
    EXPECT_EQ(count, 3u);
}

INSTANTIATE_TEST_SUITE_P(Callers, CallMissed, testing::ValuesIn(MissedCases), NameOfCase());

// A count that is missing, or not a DWORD, starts again at 1; the largest
// count stays where it is rather than reading as no missed calls.
TEST(CallMissedCount, StartsAtOneAndNeverWrapsToZero)
{
    TempDevice device;
    DWORD count = 0;
    ASSERT_EQ(RunProgram("nimbrel-device", {"call", "missed", "--from", "5550100"}), 0);
    ASSERT_EQ(registry::GetDword(Root::CurrentUser, PhoneState, u"Missed Call Count", count), ERROR_SUCCESS);
    EXPECT_EQ(count, 1u);

    ASSERT_EQ(registry::SetString(Root::CurrentUser, PhoneState, u"Missed Call Count", u"seven"), ERROR_SUCCESS);
    ASSERT_EQ(RunProgram("nimbrel-device", {"call", "missed", "--from", "5550100"}), 0);
    ASSERT_EQ(registry::GetDword(Root::CurrentUser, PhoneState, u"Missed Call Count", count), ERROR_SUCCESS);
    EXPECT_EQ(count, 1u);

    ASSERT_EQ(registry::SetDword(Root::CurrentUser, PhoneState, u"Missed Call Count", 0xFFFFFFFF), ERROR_SUCCESS);
    ASSERT_EQ(RunProgram("nimbrel-device", {"call", "missed", "--from", "5550100"}), 0);
    ASSERT_EQ(registry::GetDword(Root::CurrentUser, PhoneState, u"Missed Call Count", count), ERROR_SUCCESS);
    EXPECT_EQ(count, 0xFFFFFFFFu);
}

}  // namespace
}  // namespace nimbrel::test
