// The scheduled-text store: what a save writes, what a load accepts, what the
// list leaves out, and the default sending time of a new text.
#include "scheduler/ScheduledMessage.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <ostream>
#include <string>

#include "SchedulerTesting.h"
#include "scheduler/ScheduledMessageList.h"
#include "support/CaseName.h"

namespace nimbrel::test {
namespace {

// Checks single texts and the list directly against the registry, without a window. Saved texts
// are read back both as raw values and through a second ScheduledMessage, so the stored layout and
// the loading are tested apart. Other tests go the opposite way: they write keys themselves, well
// formed or not, and see what Load and Reload make of them. The clock is set wherever the default
// time matters, since a new text takes its time when it is constructed.
constexpr char16_t KeyA[] = u"{0A000000-0000-0000-0000-000000000001}";

// Returns 0 when the value is missing or is not exactly the size of a double, which no expected
// date equals. The bytes are copied because a byte buffer need not be aligned for a double.
double StoredTime(const std::u16string& keyName)
{
    const auto stored = ReadStored(keyName, u"Time");
    double value = 0;
    if (stored && stored->bytes.size() == sizeof(value))
        std::memcpy(&value, stored->bytes.data(), sizeof(value));
    return value;
}

using ScheduledMessageTest = SchedulerTesting;

TEST_F(ScheduledMessageTest, ASecondSaveRewritesTheKeyTheFirstOneMade)
{
    SetLocalClock({2030, 1, 15, 9, 0, 0});
    ScheduledMessage message;
    ASSERT_EQ(message.SetText(u"Happy birthday!"), S_OK);
    ASSERT_EQ(message.AddContact(291), S_OK);
    ASSERT_EQ(message.AddContact(1110), S_OK);
    ASSERT_EQ(message.Save(), S_OK);
    EXPECT_FALSE(message.IsModified());
    // Copied, so that the name from the first save can be compared after the second.
    const std::u16string keyName = message.KeyName();
    EXPECT_EQ(keyName.size(), 38u);
    EXPECT_EQ(keyName.front(), u'{');

    ASSERT_EQ(message.SetTime(DateTime(DateValue({2030, 2, 1, 7, 30, 0}))), S_OK);
    ASSERT_EQ(message.Save(), S_OK);
    EXPECT_EQ(message.KeyName(), keyName);
    EXPECT_EQ(StoredKeyNames(), std::vector<std::u16string>{keyName});

    const auto body = ReadStored(keyName, u"Body");
    ASSERT_TRUE(body);
    EXPECT_EQ(body->type, DWORD(REG_SZ));
    // The size counts bytes and includes the terminator: 16 characters of two bytes are 32.
    EXPECT_EQ(body->bytes.size(), sizeof(u"Happy birthday!"));
    EXPECT_EQ(ReadStored(keyName, u"Time")->type, DWORD(REG_BINARY));
    EXPECT_EQ(StoredTime(keyName), DateValue({2030, 2, 1, 7, 30, 0}));
    const auto contacts = ReadStored(keyName, u"Contacts");
    ASSERT_TRUE(contacts);
    EXPECT_EQ(contacts->type, DWORD(REG_BINARY));
    // Each id takes four bytes, lowest first: 291 is 0x123 and gives 23 01 00 00, 1110 is 0x456
    // and gives 56 04 00 00. The order is that of adding.
    EXPECT_EQ(contacts->bytes, (std::vector<BYTE>{0x23, 0x01, 0, 0, 0x56, 0x04, 0, 0}));

    ScheduledMessage loaded;
    ASSERT_EQ(loaded.Load(keyName.c_str()), S_OK);
    EXPECT_EQ(std::u16string(loaded.Text()), u"Happy birthday!");
    EXPECT_TRUE(loaded.Time() == message.Time());
    ASSERT_EQ(loaded.ContactCount(), 2u);
    EXPECT_EQ(loaded.ContactAt(0), 291u);
    EXPECT_EQ(loaded.ContactAt(1), 1110u);
    // Loading fills the same fields as the setters but must not count as a change.
    EXPECT_FALSE(loaded.IsModified());
}

TEST_F(ScheduledMessageTest, ATextWithoutRecipientsStoresAnEmptyContactsValue)
{
    ScheduledMessage message;
    ASSERT_EQ(message.SetText(u"Nobody yet"), S_OK);
    ASSERT_EQ(message.Save(), S_OK);
    const auto contacts = ReadStored(message.KeyName(), u"Contacts");
    // The value has to exist even when empty, because a key without it is refused on loading, as
    // the "no contacts" case shows.
    ASSERT_TRUE(contacts) << "present, not missing";
    EXPECT_EQ(contacts->type, DWORD(REG_BINARY));
    EXPECT_TRUE(contacts->bytes.empty());

    ScheduledMessage loaded;
    ASSERT_EQ(loaded.Load(message.KeyName()), S_OK);
    EXPECT_EQ(loaded.ContactCount(), 0u);
}

TEST_F(ScheduledMessageTest, StoredContactsLoseZeroRepeatsAndTrailingBytes)
{
    // Four ids are 16 bytes, and the extra one makes 17. The zero, the second 5 and the incomplete
    // rest are dropped, leaving 5 and 6 in their stored order.
    std::vector<BYTE> bytes = ContactBytes({5, 0, 5, 6});
    bytes.push_back(0x7F);
    StoreScheduled(KeyA, u"Hi", DateValue({2030, 1, 16, 8, 0, 0}), bytes);
    ScheduledMessage message;
    ASSERT_EQ(message.Load(KeyA), S_OK);
    ASSERT_EQ(message.ContactCount(), 2u);
    EXPECT_EQ(message.ContactAt(0), 5u);
    EXPECT_EQ(message.ContactAt(1), 6u);
    // The cleanup does not mark the text as changed, so looking at it does not lead to a save.
    EXPECT_FALSE(message.IsModified());
}

TEST_F(ScheduledMessageTest, SettingTheSameTimeChangesNothing)
{
    ScheduledMessage message;
    const DateTime time = message.Time();
    // S_FALSE is still a success code; it tells the caller that there was nothing to change.
    EXPECT_EQ(message.SetTime(time), S_FALSE);
    EXPECT_FALSE(message.IsModified());
    EXPECT_EQ(message.SetTime(time + DateTimeSpan(0, 0, 1, 0)), S_OK);
    EXPECT_TRUE(message.IsModified());
}

TEST_F(ScheduledMessageTest, DeleteRemovesTheKeyAndANeverSavedTextHasNone)
{
    ScheduledMessage never;
    EXPECT_EQ(never.Delete(), E_FAIL);

    StoreScheduled(KeyA, u"Hi", DateValue({2030, 1, 16, 8, 0, 0}), ContactBytes({7}));
    ScheduledMessage message;
    ASSERT_EQ(message.Load(KeyA), S_OK);
    EXPECT_EQ(message.Delete(), S_OK);
    EXPECT_TRUE(StoredKeyNames().empty());
    // Deleting also empties the object, not just the registry.
    EXPECT_EQ(message.ContactCount(), 0u);
    EXPECT_EQ(message.Delete(), E_FAIL) << "the key is gone";
}

struct DefaultTimeCase {
    std::string name;
    LocalTime now;
    LocalTime expected;
};

void PrintTo(const DefaultTimeCase& c, std::ostream* out)
{
    *out << c.name;
}

class DefaultTimeTest : public SchedulerTesting, public ::testing::WithParamInterface<DefaultTimeCase> {};

TEST_P(DefaultTimeTest, IsEightTomorrow)
{
    // Has to come before the message is constructed, because the constructor reads the clock.
    SetLocalClock(GetParam().now);
    const ScheduledMessage message;
    EXPECT_EQ(message.Time().Value(), DateValue(GetParam().expected));
}

// The hour of the current time makes no difference, even before eight in the morning. The other
// cases carry the day over the end of a month, of a year and into February 29.
INSTANTIATE_TEST_SUITE_P(Days, DefaultTimeTest,
    ::testing::Values(DefaultTimeCase{"morning", {2030, 1, 15, 7, 0, 0}, {2030, 1, 16, 8, 0, 0}},
        DefaultTimeCase{"last minute of a month", {2030, 1, 31, 23, 59, 0}, {2030, 2, 1, 8, 0, 0}},
        DefaultTimeCase{"new year's eve", {2029, 12, 31, 12, 0, 0}, {2030, 1, 1, 8, 0, 0}},
        DefaultTimeCase{"leap day", {2028, 2, 28, 10, 0, 0}, {2028, 2, 29, 8, 0, 0}}),
    NameOfCase());

// Keys written by hand that must not load; the list leaves them out and the
// registry keeps them.
struct BrokenKeyCase {
    std::string name;
    // Receives the open key and writes the values into it; the test closes the key, so the
    // function must not.
    std::function<void(HKEY key)> write;
};

void PrintTo(const BrokenKeyCase& c, std::ostream* out)
{
    *out << c.name;
}

// Returns nothing because ASSERT_EQ needs a void function. The size is in bytes and, for strings,
// has to include the terminator.
void SetValue(HKEY key, LPCWSTR name, DWORD type, const void* data, std::size_t bytes)
{
    ASSERT_EQ(RegSetValueExW(key, name, 0, type, static_cast<const BYTE*>(data), static_cast<DWORD>(bytes)), 0);
}

void WriteBody(HKEY key)
{
    SetValue(key, u"Body", REG_SZ, u"Hi", sizeof(u"Hi"));
}

void WriteTime(HKEY key)
{
    // A whole double of eight bytes, so a refusal cannot be due to the time.
    const double time = 47000.5;
    SetValue(key, u"Time", REG_BINARY, &time, sizeof(time));
}

void WriteContacts(HKEY key)
{
    const DWORD id = 7;
    SetValue(key, u"Contacts", REG_BINARY, &id, sizeof(id));
}

class BrokenKeyTest : public SchedulerTesting, public ::testing::WithParamInterface<BrokenKeyCase> {};

// The good text is the control: it shows that a broken key is skipped and does not end the reading
// of the list.
TEST_P(BrokenKeyTest, DoesNotLoadAndStaysStored)
{
    // A good text beside the broken one still loads.
    StoreScheduled(KeyA, u"Good", DateValue({2030, 1, 16, 8, 0, 0}), ContactBytes({7}));
    const std::u16string broken = u"{0B000000-0000-0000-0000-000000000002}";
    // The key name is appended directly, so the path constant has to end with its separator.
    const std::u16string path = std::u16string(ScheduledKeyPath) + broken;
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, path.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr),
        0);
    GetParam().write(key);
    // Closed before loading, so the values are read back through a handle of the program's own.
    RegCloseKey(key);

    ScheduledMessage message;
    EXPECT_TRUE(FAILED(message.Load(broken.c_str())));
    ScheduledMessageList list;
    // A broken key is not an error of the whole reload.
    EXPECT_EQ(list.Reload(), S_OK);
    ASSERT_EQ(list.Count(), 1u);
    EXPECT_EQ(std::u16string(list.At(0).KeyName()), KeyA);
    // Both keys are still there: what cannot be loaded is left alone and not cleaned away.
    EXPECT_EQ(StoredKeyNames().size(), 2u);
}

// Each case breaks one value and writes the other two correctly, so the failure can be put down to
// that value.
INSTANTIATE_TEST_SUITE_P(Keys, BrokenKeyTest,
    ::testing::Values(BrokenKeyCase{"no body",
                          [](HKEY key) {
                              WriteTime(key);
                              WriteContacts(key);
                          }},
        BrokenKeyCase{"body of another type",
            [](HKEY key) {
                // The bytes are those of a good body; only the type is wrong.
                SetValue(key, u"Body", REG_BINARY, u"Hi", sizeof(u"Hi"));
                WriteTime(key);
                WriteContacts(key);
            }},
        BrokenKeyCase{"body of 161 characters",
            [](HKEY key) {
                // One character over the limit of 160. The terminator is added to the stored size
                // but is not part of the length.
                const std::u16string body(161, u'x');
                SetValue(key, u"Body", REG_SZ, body.c_str(), (body.size() + 1) * sizeof(WCHAR));
                WriteTime(key);
                WriteContacts(key);
            }},
        BrokenKeyCase{"no time",
            [](HKEY key) {
                WriteBody(key);
                WriteContacts(key);
            }},
        BrokenKeyCase{"time of nine bytes",
            [](HKEY key) {
                // One byte more than a double, so the size must match exactly; surplus bytes are
                // tolerated only for contacts.
                const BYTE time[9] = {};
                WriteBody(key);
                SetValue(key, u"Time", REG_BINARY, time, sizeof(time));
                WriteContacts(key);
            }},
        BrokenKeyCase{"no contacts",
            [](HKEY key) {
                WriteBody(key);
                WriteTime(key);
            }},
        BrokenKeyCase{"contacts as text", [](HKEY key) {
                          WriteBody(key);
                          WriteTime(key);
                          SetValue(key, u"Contacts", REG_SZ, u"7", sizeof(u"7"));
                      }}),
    NameOfCase());

TEST_F(ScheduledMessageTest, TheListLeavesOutKeysWhoseNameIsTooLong)
{
    // The last group has 13 digits instead of 12, which makes 39 characters where a regular name
    // has 38.
    const std::u16string longName = u"{0C000000-0000-0000-0000-0000000000031}";
    ASSERT_EQ(longName.size(), 39u);
    // All its values are good, so only the name can keep it out of the list.
    StoreScheduled(longName, u"Long", DateValue({2030, 1, 16, 8, 0, 0}), ContactBytes({7}));
    StoreScheduled(KeyA, u"Good", DateValue({2030, 1, 16, 9, 0, 0}), ContactBytes({7}));
    ScheduledMessageList list;
    list.Reload();
    ASSERT_EQ(list.Count(), 1u);
    EXPECT_EQ(std::u16string(list.At(0).Text()), u"Good");
}

}  // namespace
}  // namespace nimbrel::test
