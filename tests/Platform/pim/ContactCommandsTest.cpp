// nimbrel-device contact add|list|remove, run as a program, against the
// contacts a program sees.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <set>

#include "pim/ContactStore.h"
#include "registry/Registry.h"
#include "support/CaseName.h"
#include "PimTesting.h"

namespace nimbrel::test {
namespace {

// Runs the contact commands of nimbrel-device as separate programs and checks them from two sides:
// what they print, and what the store functions return in the test's own process. A TempDevice
// comes first in each test, because the programs and the direct store calls must meet on the same
// device. One test follows two contacts through add, list and remove; one rings from the mobile
// number of each sample person and reads from the registry whom the lookup found. The refusal
// suite runs bad command lines against a store with one contact and checks that it is still alone
// there.
TEST(ContactCommands, AddPrintsTheIdListShowsTheContactsRemoveTakesOneAway)
{
    TempDevice device;
    std::string first, second;
    ASSERT_EQ(RunProgram("nimbrel-device",
                  {"contact", "add", "--name", "Anna Berg", "--mobile", "+1 555 0100 101", "--home", "555 0100 201",
                      "--work", "555 0100 301"},
                  &first),
        0);
    ASSERT_EQ(RunProgram("nimbrel-device", {"contact", "add", "--name", "Zoë Østergård"}, &second), 0);
    // stoul reads the leading digits and stops at whatever follows, so a line end after the id
    // does no harm; output without a leading number throws and fails the test.
    const DWORD anna = static_cast<DWORD>(std::stoul(first));
    const DWORD zoe = static_cast<DWORD>(std::stoul(second));
    EXPECT_NE(anna, zoe);

    const auto stored = pim::FindContact(anna);
    ASSERT_TRUE(stored.has_value());
    EXPECT_EQ(stored->fileAs, u"Anna Berg");
    EXPECT_EQ(stored->work, u"555 0100 301");

    std::string output;
    ASSERT_EQ(RunProgram("nimbrel-device", {"contact", "list", "--json"}, &output), 0);
    // The ids are known only at run time, so they are spliced into the text. Comparing parsed
    // values ignores spacing and the order of fields, but not the order of the array: Anna, added
    // first, has to come first. A number that was not given must appear as an empty string, not be
    // left out.
    const auto expected = nlohmann::json::parse(R"([
        {"oid": )" + std::to_string(anna) + R"(, "name": "Anna Berg", "mobile": "+1 555 0100 101",
         "home": "555 0100 201", "work": "555 0100 301"},
        {"oid": )" + std::to_string(zoe) + R"(, "name": "Zoë Østergård", "mobile": "", "home": "", "work": ""}
    ])");
    EXPECT_EQ(nlohmann::json::parse(output), expected);

    ASSERT_EQ(RunProgram("nimbrel-device", {"contact", "remove", std::to_string(anna)}), 0);
    EXPECT_FALSE(pim::FindContact(anna).has_value());
    // Emptied so that nothing of the JSON listing can remain in the exact comparison below.
    output.clear();
    ASSERT_EQ(RunProgram("nimbrel-device", {"contact", "list"}, &output), 0);
    EXPECT_EQ(output, std::to_string(zoe) + "\tZoë Østergård\n");
}

// The sample device's contacts: the sample people, each reachable by text,
// and each found again by the caller lookup from the number its texts carry.
TEST(ContactCommands, SampleDeviceHoldsTheSamplePeople)
{
    TempDevice device;
    ASSERT_EQ(RunProgram("nimbrel-device", {"init", "--sample"}), 0);
    std::string output;
    ASSERT_EQ(RunProgram("nimbrel-device", {"contact", "list", "--json"}, &output), 0);
    const auto contacts = nlohmann::json::parse(output);
    // Without a lower bound an empty listing would skip the loop and pass.
    ASSERT_GE(contacts.size(), 10u);
    std::set<std::string> names;
    for (const auto& contact : contacts) {
        names.insert(contact["name"].get<std::string>());
        const std::string mobile = contact["mobile"].get<std::string>();
        ASSERT_FALSE(mobile.empty()) << contact.dump();
        ASSERT_EQ(RunProgram("nimbrel-device", {"call", "missed", "--from", mobile}), 0);
        DWORD oid = 0;
        ASSERT_EQ(registry::GetDword(registry::Root::LocalMachine, u"System\\State\\Phone", u"Last Incoming Caller OID",
                      oid),
            ERROR_SUCCESS);
        // Two people sharing a number would fail here for at least one of them, since a lookup
        // stores a single id.
        EXPECT_EQ(oid, contact["oid"].get<DWORD>()) << contact.dump();
    }
    EXPECT_EQ(names.size(), contacts.size()) << "every sample person has a name of their own";
}

struct RefusedCase {
    std::string name;
    std::vector<std::string> arguments;
};

void PrintTo(const RefusedCase& c, std::ostream* out)
{
    *out << c.name;
}

// 4294967296 is 2^32, one more than a DWORD holds; cut to 32 bits it would turn into 0. The id
// 4242 is well formed but names no contact.
const std::vector<RefusedCase> RefusedCases = {
    {"add without a name", {"contact", "add", "--mobile", "5550100"}},
    {"add with a blank name", {"contact", "add", "--name", "  "}},
    {"remove an unknown id", {"contact", "remove", "4242"}},
    {"remove a word", {"contact", "remove", "anna"}},
    {"remove id zero", {"contact", "remove", "0"}},
    {"remove an id beyond 32 bits", {"contact", "remove", "4294967296"}},
};

class ContactCommandRefusals : public testing::TestWithParam<RefusedCase> {
protected:
    TempDevice device;
};

// The kept contact is the witness: a refused add that stored something would make the count 2, and
// a remove that hit the wrong contact would make it 0. The count is asserted before the first
// element is read.
TEST_P(ContactCommandRefusals, FailAndChangeNothing)
{
    const DWORD kept = pim::AddContact({0, u"Kept", u"5550100", u"", u""});
    EXPECT_NE(RunProgram("nimbrel-device", GetParam().arguments), 0);
    const auto contacts = pim::ListContacts();
    ASSERT_EQ(contacts.size(), 1u);
    EXPECT_EQ(contacts[0].oid, kept);
}

INSTANTIATE_TEST_SUITE_P(Arguments, ContactCommandRefusals, testing::ValuesIn(RefusedCases), NameOfCase());

}  // namespace
}  // namespace nimbrel::test
