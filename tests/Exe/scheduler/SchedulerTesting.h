// What the scheduler's suites share: a fresh device with the program's
// resource library loaded, its clock put at a local time, and scheduled
// texts written to the registry the way the program stores them (or the way
// an outside edit might).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/TempDevice.h"
#include "windows.h"

namespace nimbrel::test {

constexpr LPCWSTR ScheduledKeyPath = u"Software\\Dovrane\\Nimbrel\\Scheduled SMS\\";

// A local time of the device's time zone.
struct LocalTime {
    int year, month, day, hour, minute, second;
};

SYSTEMTIME ToSystemTime(const LocalTime& time);
// The OLE Automation date of the local time.
double DateValue(const LocalTime& time);

// Puts the device clock at the local time; frozen there, or running on.
void SetLocalClock(const LocalTime& time, bool frozen = true);

// The "Contacts" bytes of the ids.
std::vector<BYTE> ContactBytes(const std::vector<DWORD>& ids);

// Writes a scheduled text's key by hand; a value left out is not written.
void StoreScheduled(const std::u16string& keyName, const std::optional<std::u16string>& body,
    std::optional<double> time, const std::optional<std::vector<BYTE>>& contacts);

// The subkeys of the scheduled texts, in registry order.
std::vector<std::u16string> StoredKeyNames();
// A stored value's type and bytes; none when it is missing.
struct StoredValue {
    DWORD type = 0;
    std::vector<BYTE> bytes;
};
std::optional<StoredValue> ReadStored(const std::u16string& keyName, LPCWSTR valueName);

// The wake-up registered for the program, as local calendar fields; none
// when there is none.
std::optional<SYSTEMTIME> RegisteredWakeUp();

// The device's contacts application: a contact with a mobile number; its
// object id.
DWORD AddMobileContact(const std::u16string& name, const std::u16string& mobile);

// The texts the transport sent: number and text.
struct SentText {
    std::u16string number;
    std::u16string text;
};
std::vector<SentText> SentTexts();

// Loads the resource library into AppGlobals for the test, and frees it.
class SchedulerTesting : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    TempDevice device_;
};

}  // namespace nimbrel::test
