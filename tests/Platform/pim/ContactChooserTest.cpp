// The contact chooser's data: which entries a request offers, in which
// order, how typing narrows them and keeps the selection, how the chosen
// entry is handed back, and which requests are refused.
#include <gtest/gtest.h>

#include "pim/ChooseRequest.h"
#include "pim/ContactChooser.h"
#include "support/CaseName.h"
#include "PimTesting.h"

namespace nimbrel::test {
namespace {

using pim::ChooserEntry;
using pim::ContactChooser;
using pim::ContactRecord;

// Listed out of name order so that sorting shows. After the name come the mobile, home and work
// numbers. There are two contacts called Anna Berg to test ties, a lower-case "bo" to test that
// case does not decide the order, and Carl-Johan Ek without a number.
const std::vector<ContactRecord> People = {
    {1001, u"bo Lind", u"+1 555 0100 101", u"", u"+1 555 0100 301"},
    {1002, u"Anna Berg", u"", u"+1 555 0100 202", u""},
    {1003, u"Émile Zola", u"+33 6 00 00 00 03", u"", u""},
    {1004, u"Eva Öberg", u"+46 70 000 00 04", u"+46 8 000 00 04", u""},
    {1005, u"Carl-Johan Ek", u"", u"", u""},
    {1006, u"Anna Berg", u"+1 555 0100 106", u"", u""},
};

// An entry as "oid kind", kind m, h, w or - for a whole contact.
std::string Describe(const ChooserEntry& entry)
{
    // Anything but the three number kinds falls through to '-', including the property of an entry
    // that stands for a whole contact.
    const char kind = entry.property == PIMPR_MOBILE_TELEPHONE_NUMBER ? 'm'
        : entry.property == PIMPR_HOME_TELEPHONE_NUMBER              ? 'h'
        : entry.property == PIMPR_BUSINESS_TELEPHONE_NUMBER          ? 'w'
                                                                     : '-';
    return std::to_string(entry.oid) + " " + kind;
}

// Visible() holds indexes into Entries(), in the order of the rows; typing changes the former, so
// entries must be reached through it.
std::vector<std::string> VisibleEntries(const ContactChooser& chooser)
{
    std::vector<std::string> described;
    for (std::size_t index : chooser.Visible())
        described.push_back(Describe(chooser.Entries()[index]));
    return described;
}

// The chooser sorts in the device's locale, so every case has a device.
class ChooserTest {
protected:
    TempDevice device;
};

// The expected entries are in display order and written as Describe writes them.
struct RequiredCase {
    std::string name;
    std::vector<CEPROPID> required;
    std::vector<std::string> expected;
};

void PrintTo(const RequiredCase& c, std::ostream* out)
{
    *out << c.name;
}

// Sorted by name in the locale (accents after case, so É sorts with E), two
// contacts of one name by object id, one contact's numbers mobile first.
const std::vector<RequiredCase> RequiredCases = {
    {"text messaging", {PIMPR_ALL_TEXT_MESSAGING}, {"1006 m", "1001 m", "1003 m", "1004 m"}},
    {"home numbers", {PIMPR_HOME_TELEPHONE_NUMBER}, {"1002 h", "1004 h"}},
    {"any number", {PIMPR_ALL_PHONE}, {"1002 h", "1006 m", "1001 m", "1001 w", "1003 m", "1004 m", "1004 h"}},
    {"work and mobile", {PIMPR_BUSINESS_TELEPHONE_NUMBER, PIMPR_MOBILE_TELEPHONE_NUMBER},
        {"1006 m", "1001 m", "1001 w", "1003 m", "1004 m"}},
    {"nothing required", {}, {"1002 -", "1006 -", "1001 -", "1005 -", "1003 -", "1004 -"}},
};

class ChooserEntries : public ChooserTest, public testing::TestWithParam<RequiredCase> {};

// A contact gets one entry for each of its numbers that the request covers, so Bo Lind appears
// twice when work and mobile are both asked for. With nothing required, each contact gets a single
// entry, even one without a number.
TEST_P(ChooserEntries, OfferEachCoveredNumberSortedByName)
{
    const ContactChooser chooser(People, GetParam().required);
    EXPECT_EQ(VisibleEntries(chooser), GetParam().expected);
    ASSERT_FALSE(chooser.Visible().empty());
    // A new chooser starts on the first row.
    EXPECT_EQ(chooser.Selection(), 0);
    const ChooserEntry* first = chooser.Selected();
    ASSERT_NE(first, nullptr);
    // Where a mobile number comes first it belongs to 1006, as the other Anna Berg has only a home
    // number; this checks that the number was stored along with the kind.
    if (first->property == PIMPR_MOBILE_TELEPHONE_NUMBER) {
        EXPECT_EQ(first->value, u"+1 555 0100 106");
    }
}

INSTANTIATE_TEST_SUITE_P(Requests, ChooserEntries, testing::ValuesIn(RequiredCases), NameOfCase());

struct SearchCase {
    std::string name;
    std::u16string typed;
    std::vector<std::string> expected;
};

void PrintTo(const SearchCase& c, std::ostream* out)
{
    *out << c.name;
}

// Letters ignore case and accents, and a digit matches any letter on its key. "266" reads as a, n,
// n; "5" covers j, k, l and finds Lind and Johan; "3" covers d, e, f and finds Ek, Émile and Eva.
// A match may start at any word, also after a dash, and may run on across a blank: "eva o" reaches
// into Öberg.
const std::vector<SearchCase> SearchCases = {
    {"nothing typed", u"", {"1002 -", "1006 -", "1001 -", "1005 -", "1003 -", "1004 -"}},
    {"start of a first name", u"an", {"1002 -", "1006 -"}},
    {"start of a last name in capitals", u"BER", {"1002 -", "1006 -"}},
    {"keypad digits for a n n", u"266", {"1002 -", "1006 -"}},
    {"keypad digit for j and l", u"5", {"1001 -", "1005 -"}},
    {"after a dash", u"jo", {"1005 -"}},
    {"accent typed", u"ö", {"1004 -"}},
    {"accent left out", u"ober", {"1004 -"}},
    {"keypad digit for an accented letter", u"3", {"1005 -", "1003 -", "1004 -"}},
    {"across a blank", u"eva o", {"1004 -"}},
    {"inside a word does not count", u"erg", {}},
    {"no such name", u"x", {}},
};

class ChooserSearch : public ChooserTest, public testing::TestWithParam<SearchCase> {};

TEST_P(ChooserSearch, NarrowsToNamesWithAWordStartingWithTheTypedText)
{
    // Nothing is required, so all six contacts are there to be searched.
    ContactChooser chooser(People, {});
    chooser.SetTyped(GetParam().typed);
    EXPECT_EQ(VisibleEntries(chooser), GetParam().expected);
    // -1 stands for no selection and goes together with a null Selected().
    EXPECT_EQ(chooser.Selection(), GetParam().expected.empty() ? -1 : 0);
    EXPECT_EQ(chooser.Selected() == nullptr, GetParam().expected.empty());
}

INSTANTIATE_TEST_SUITE_P(Typing, ChooserSearch, testing::ValuesIn(SearchCases), NameOfCase());

// Selection() is a row among the visible entries, so its number changes while the selected entry
// stays the same. Eva Öberg is row 5 of the full list, row 2 after "e", row 0 after "ev" and row 5
// again once the text is deleted.
TEST(ChooserSelection, StaysOnItsEntryWhileTypingKeepsItVisible)
{
    TempDevice device;
    ContactChooser chooser(People, {});
    chooser.Select(5);
    ASSERT_EQ(Describe(*chooser.Selected()), "1004 -");
    chooser.Type(u'e');
    EXPECT_EQ(VisibleEntries(chooser), (std::vector<std::string>{"1005 -", "1003 -", "1004 -"}));
    EXPECT_EQ(Describe(*chooser.Selected()), "1004 -");
    chooser.Type(u'v');
    EXPECT_EQ(chooser.Selection(), 0);
    EXPECT_EQ(Describe(*chooser.Selected()), "1004 -");
    chooser.Backspace();
    chooser.Backspace();
    // Deleting from an empty text must be harmless, and must not disturb the selection.
    chooser.Backspace();  // nothing left to remove
    EXPECT_EQ(chooser.Typed(), u"");
    EXPECT_EQ(chooser.Selection(), 5);

    chooser.Type(u'x');
    EXPECT_EQ(chooser.Selection(), -1);
    // There is no row to move to, so the selection stays at none instead of becoming 0.
    chooser.MoveSelection(1);
    EXPECT_EQ(chooser.Selected(), nullptr);
    chooser.Backspace();
    // "x" hid every entry and dropped the selection, so the chooser does not return to Eva Öberg
    // when the list comes back.
    EXPECT_EQ(chooser.Selection(), 0) << "with the selected entry gone the first one is selected";
    chooser.MoveSelection(-1);
    EXPECT_EQ(chooser.Selection(), 0);
    // Moves stop at the ends: -1 from row 0 stays there, and 100 ends on row 5, the last of six.
    chooser.MoveSelection(100);
    EXPECT_EQ(chooser.Selection(), 5);
}

// The chosen entry goes back in the caller's structure; BSTRs only when the
// flags ask for them, so a caller that only wants the id frees nothing.
struct ResultCase {
    std::string name;
    DWORD flags;
    bool returnsName;
    bool returnsValue;
};

void PrintTo(const ResultCase& c, std::ostream* out)
{
    *out << c.name;
}

const std::vector<ResultCase> ResultCases = {
    {"id only", 0, false, false},
    {"with the name", CCF_RETURNCONTACTNAME, true, false},
    {"with the number", CCF_RETURNPROPERTYVALUE, false, true},
    {"with both", CCF_RETURNCONTACTNAME | CCF_RETURNPROPERTYVALUE, true, true},
};

class ChooserResult : public testing::TestWithParam<ResultCase> {};

// The id and the property are written whatever the flags say; the flags govern the two strings
// alone.
TEST_P(ChooserResult, FillsTheCallersStructure)
{
    const ChooserEntry entry{1004, u"Eva Öberg", PIMPR_MOBILE_TELEPHONE_NUMBER, u"+46 70 000 00 04"};
    CHOOSECONTACT chooseContact{};
    chooseContact.cbSize = sizeof(chooseContact);
    chooseContact.dwFlags = GetParam().flags;
    ASSERT_EQ(pim::WriteChooseResult(entry, chooseContact), S_OK);
    // Takes ownership at once, so a returned string is freed however the test ends.
    OwnedBstr name(chooseContact.bstrContactName);
    OwnedBstr value(chooseContact.bstrPropertyValueSelected);
    EXPECT_EQ(chooseContact.oidContactID, 1004u);
    EXPECT_EQ(chooseContact.propidSelected, PIMPR_MOBILE_TELEPHONE_NUMBER);
    EXPECT_EQ(name != nullptr, GetParam().returnsName);
    EXPECT_EQ(value != nullptr, GetParam().returnsValue);
    if (name) {
        EXPECT_EQ(std::u16string(name.get()), u"Eva Öberg");
    }
    if (value) {
        EXPECT_EQ(std::u16string(value.get()), u"+46 70 000 00 04");
    }
}

INSTANTIATE_TEST_SUITE_P(Flags, ChooserResult, testing::ValuesIn(ResultCases), NameOfCase());

// The change breaks one thing in a request that is otherwise valid, so the refusal can be put down
// to that one thing.
struct RefusedCase {
    std::string name;
    std::function<void(CHOOSECONTACT&)> change;
};

void PrintTo(const RefusedCase& c, std::ostream* out)
{
    *out << c.name;
}

const CEPROPID TextMessaging[] = {PIMPR_ALL_TEXT_MESSAGING};
// The valid property comes first, so a check that looked only at the first entry would miss the
// second.
const CEPROPID FileAs[] = {PIMPR_MOBILE_TELEPHONE_NUMBER, PIMPR_FILEAS};

// cbSize must equal the structure's size exactly; smaller and larger are both refused. The 52-byte
// case switches to 48 where 52 happens to be the right size, so it is wrong on every build. The
// count without properties keeps the count of 1 from the test body and clears only the pointer.
const std::vector<RefusedCase> RefusedCases = {
    {"size zero", [](CHOOSECONTACT& c) { c.cbSize = 0; }},
    {"the device's 52 bytes on a wider build",
        [](CHOOSECONTACT& c) { c.cbSize = sizeof(CHOOSECONTACT) == 52 ? 48 : 52; }},
    {"one field short", [](CHOOSECONTACT& c) { c.cbSize = sizeof(CHOOSECONTACT) - sizeof(void*); }},
    {"larger than the structure", [](CHOOSECONTACT& c) { c.cbSize = sizeof(CHOOSECONTACT) + 4; }},
    {"an unknown flag", [](CHOOSECONTACT& c) { c.dwFlags = 0x1; }},
    {"a restriction", [](CHOOSECONTACT& c) { c.lpstrRestrictContacts = u"[FileAs] = \"Anna\""; }},
    {"a count without properties", [](CHOOSECONTACT& c) { c.rgpropidRequiredProperties = nullptr; }},
    {"a property that is no number",
        [](CHOOSECONTACT& c) {
            c.cRequiredProperties = 2;
            c.rgpropidRequiredProperties = FileAs;
        }},
};

class ChooseContactRefuses : public testing::TestWithParam<RefusedCase> {
protected:
    TempDevice device;
};

TEST_P(ChooseContactRefuses, BadRequestsWithoutTouchingTheOutputs)
{
    CHOOSECONTACT chooseContact{};
    chooseContact.cbSize = sizeof(chooseContact);
    chooseContact.cRequiredProperties = 1;
    chooseContact.rgpropidRequiredProperties = TextMessaging;
    // Marker values that a refused call must leave alone; zeros could not show whether the call
    // had cleared them.
    chooseContact.oidContactID = 0x5A5A;
    chooseContact.propidSelected = 0x5A5A;
    // Applied last, so that it overrides the valid values set above.
    GetParam().change(chooseContact);
    EXPECT_EQ(ChooseContact(&chooseContact), E_INVALIDARG);
    EXPECT_EQ(chooseContact.oidContactID, 0x5A5Au);
    EXPECT_EQ(chooseContact.propidSelected, 0x5A5Au);
    EXPECT_EQ(chooseContact.bstrContactName, nullptr);
}

INSTANTIATE_TEST_SUITE_P(Requests, ChooseContactRefuses, testing::ValuesIn(RefusedCases), NameOfCase());

// Reads a good request through ReadChooseRequest directly, which shows what was understood without
// opening the chooser.
TEST(ChooseContactRequest, NullIsRefusedAndAGoodOneIsReadWithoutRepeats)
{
    EXPECT_EQ(ChooseContact(nullptr), E_INVALIDARG);

    const CEPROPID required[] = {PIMPR_ALL_TEXT_MESSAGING, PIMPR_HOME_TELEPHONE_NUMBER, PIMPR_ALL_TEXT_MESSAGING};
    CHOOSECONTACT chooseContact{};
    chooseContact.cbSize = sizeof(chooseContact);
    chooseContact.dwFlags = CCF_RETURNCONTACTNAME;
    chooseContact.lpstrIncrementalFilter = u"an";
    chooseContact.cRequiredProperties = 3;
    chooseContact.rgpropidRequiredProperties = required;
    pim::ChooseRequest request;
    ASSERT_EQ(pim::ReadChooseRequest(&chooseContact, request), S_OK);
    // The repeated property is dropped and the others keep the order in which they first appear.
    EXPECT_EQ(request.required, (std::vector<CEPROPID>{PIMPR_ALL_TEXT_MESSAGING, PIMPR_HOME_TELEPHONE_NUMBER}));
    EXPECT_EQ(request.typed, u"an");
    EXPECT_EQ(request.flags, static_cast<DWORD>(CCF_RETURNCONTACTNAME));
}

}  // namespace
}  // namespace nimbrel::test
