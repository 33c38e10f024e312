/*
 * Puts the state the scheduler reads in place (clock, registry keys, contacts) and reads back what
 * a run leaves behind: stored keys, the registered wake-up and the sent texts. Stored times and
 * the clock both start from the same local fields through ToSystemTime, so a test can state them
 * side by side. The registry helpers use the plain registry calls, which lets a test store
 * incomplete or impossible values. The fixture handles only the resource library; each test sets
 * the clock itself.
 */
#include "SchedulerTesting.h"

#include "app/AppGlobals.h"
#include "device/Clock.h"
#include "kernel/TimeZone.h"
#include "mapi/Transport.h"
#include "notify/WakeUps.h"
#include "pim/ContactStore.h"

namespace nimbrel::test {

SYSTEMTIME ToSystemTime(const LocalTime& time)
{
    SYSTEMTIME fields{};
    fields.wYear = static_cast<WORD>(time.year);
    fields.wMonth = static_cast<WORD>(time.month);
    fields.wDay = static_cast<WORD>(time.day);
    fields.wHour = static_cast<WORD>(time.hour);
    fields.wMinute = static_cast<WORD>(time.minute);
    fields.wSecond = static_cast<WORD>(time.second);
    return fields;
}

// The value counts days from 30 December 1899, with the time of day as the fraction: noon on 15
// January 2030 is 47498.5. It carries no time zone. A failed conversion is reported without ending
// the test, since ASSERT cannot be used in a function that returns a value.
double DateValue(const LocalTime& time)
{
    SYSTEMTIME fields = ToSystemTime(time);
    double value = 0;
    EXPECT_TRUE(SystemTimeToVariantTime(&fields, &value));
    return value;
}

// The fields are read in the device's time zone, so that zone has to be set beforehand. One of the
// two modes is chosen at every call, which means a clock frozen earlier runs again when frozen is
// false.
void SetLocalClock(const LocalTime& time, bool frozen)
{
    std::int64_t utcMicros = 0;
    ASSERT_TRUE(kernel::LocalSystemTimeToUtc(ToSystemTime(time), utcMicros));
    device::SetClock(utcMicros);
    if (frozen)
        device::FreezeClock();
    else
        device::RunClock();
}

// Each id becomes four bytes, lowest first, with no count or separator: 7 gives 07 00 00 00 and
// 4242 gives 92 10 00 00. No ids give no bytes.
std::vector<BYTE> ContactBytes(const std::vector<DWORD>& ids)
{
    std::vector<BYTE> bytes;
    for (const DWORD id : ids) {
        for (int shift = 0; shift < 32; shift += 8)
            bytes.push_back(static_cast<BYTE>(id >> shift));
    }
    return bytes;
}

void StoreScheduled(const std::u16string& keyName, const std::optional<std::u16string>& body,
    std::optional<double> time, const std::optional<std::vector<BYTE>>& contacts)
{
    const std::u16string path = std::u16string(ScheduledKeyPath) + keyName;
    HKEY key = nullptr;
    // An existing key is opened, not emptied, so storing under the same name again keeps the old
    // value of anything left out.
    ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, path.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr),
        0);
    if (body) {
        // The size of a REG_SZ is in bytes and includes the terminating null: "Lunch?" takes (6 +
        // 1) * 2 = 14.
        const DWORD bytes = static_cast<DWORD>((body->size() + 1) * sizeof(WCHAR));
        EXPECT_EQ(RegSetValueExW(key, u"Body", 0, REG_SZ, reinterpret_cast<const BYTE*>(body->c_str()), bytes), 0);
    }
    if (time) {
        EXPECT_EQ(RegSetValueExW(key, u"Time", 0, REG_BINARY, reinterpret_cast<const BYTE*>(&*time), 8), 0);
    }
    if (contacts) {
        EXPECT_EQ(RegSetValueExW(key, u"Contacts", 0, REG_BINARY, contacts->data(),
                      static_cast<DWORD>(contacts->size())),
            0);
    }
    RegCloseKey(key);
}

std::vector<std::u16string> StoredKeyNames()
{
    std::vector<std::u16string> names;
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, ScheduledKeyPath, 0, KEY_READ, &key) != 0)
        return names;
    for (DWORD index = 0;; ++index) {
        WCHAR name[256] = {};
        // The call overwrites length with the length of the name it found, so it has to be set to
        // the full buffer again for each key.
        DWORD length = ARRAYSIZE(name);
        if (RegEnumKeyExW(key, index, name, &length, nullptr, nullptr, nullptr, nullptr) != 0)
            break;
        names.emplace_back(name);
    }
    RegCloseKey(key);
    return names;
}

std::optional<StoredValue> ReadStored(const std::u16string& keyName, LPCWSTR valueName)
{
    const std::u16string path = std::u16string(ScheduledKeyPath) + keyName;
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, path.c_str(), 0, KEY_READ, &key) != 0)
        return std::nullopt;
    StoredValue value;
    DWORD size = 0;
    // The first query passes no buffer and learns only type and size; the second fills the bytes.
    // Its result is kept until after the key is closed, so the handle is released on failure too.
    LONG result = RegQueryValueExW(key, valueName, nullptr, &value.type, nullptr, &size);
    if (result == 0) {
        value.bytes.resize(size);
        result = RegQueryValueExW(key, valueName, nullptr, &value.type, value.bytes.data(), &size);
    }
    RegCloseKey(key);
    if (result != 0)
        return std::nullopt;
    return value;
}

std::optional<SYSTEMTIME> RegisteredWakeUp()
{
    const auto wakeUps = notify::ListWakeUps();
    if (wakeUps.empty())
        return std::nullopt;
    // More than one registration is reported as a failure, but the test goes on with the first.
    EXPECT_EQ(wakeUps.size(), 1u) << "one registration for the program";
    return kernel::UtcToLocalSystemTime(wakeUps.front().utcMicros);
}

DWORD AddMobileContact(const std::u16string& name, const std::u16string& mobile)
{
    pim::OpenContactStore();
    return pim::AddContact({0, name, mobile, u"", u""});
}

std::vector<SentText> SentTexts()
{
    std::vector<SentText> sent;
    for (const auto& text : mapi::ListSentTexts())
        sent.push_back({text.number, text.text});
    return sent;
}

void SchedulerTesting::SetUp()
{
    // Loaded as a data file, the library serves only its resources and none of its code runs.
    App.ResourceLibrary = LoadLibraryExW(u"NimbrelRes.dll", nullptr, LOAD_LIBRARY_AS_DATAFILE);
    ASSERT_NE(App.ResourceLibrary, nullptr);
}

void SchedulerTesting::TearDown()
{
    FreeLibrary(App.ResourceLibrary);
    // Cleared so that nothing uses the freed handle before the next SetUp.
    App.ResourceLibrary = nullptr;
}

}  // namespace nimbrel::test
