// What the messaging suites share: a fresh device with the program's settings
// record, texts put into the SMS store through the store's own internals,
// and a walk that keeps copies of every record EnumerateFolder hands out.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "app/Settings.h"
#include "mapi/Property.h"
#include "mapi/TextMessages.h"
#include "messaging/SmsStore.h"
#include "support/TempDevice.h"

namespace nimbrel::test {

// UTC microseconds of a calendar time.
std::int64_t UtcMicros(int year, int month, int day, int hour, int minute, int second = 0);

mapi::FolderRole RoleOf(SmsFolder folder);

// A text put straight into a folder, as the network or the messaging
// application leaves it; its id.
std::int64_t Seed(SmsFolder folder, std::u16string number, std::u16string name, std::u16string text,
    std::int64_t timeUtcMicros, bool read = false);
// Another recipient row for a message, after the ones it has.
void AddRecipient(std::int64_t message, const std::u16string& number, const std::u16string& name);
void RemoveRecipients(std::int64_t message);

// One record as the callback saw it, copied.
struct SeenRecord {
    SmsFolder folder = SmsFolder::Inbox;
    std::optional<std::u16string> recipientName, recipientNumber, senderName, senderNumber, text;
    SYSTEMTIME time{};
    DWORD read = 0;
};

// How the walk's callback answers: for the message with that index (0 is
// the newest), fail with `failAt`'s result, set the stop flag at `stopAt`.
struct WalkPlan {
    int failAt = -1;
    int stopAt = -1;
};

struct WalkResult {
    HRESULT result = S_OK;
    std::vector<SeenRecord> records;
    bool contextUnchanged = true;
};

WalkResult Walk(SmsStore& store, SmsFolder folder, bool headersOnly, bool deleteAfter, WalkPlan plan = {});

// Every stored property of a message, its recipient rows, and the texts of
// its folder, from the store's tables.
std::vector<mapi::Property> StoredProperties(std::int64_t message);
std::vector<std::vector<mapi::Property>> StoredRecipients(std::int64_t message);
std::vector<mapi::TextMessage> FolderTexts(SmsFolder folder);

// A property of a list by exact tag, or null.
const mapi::Property* FindTag(const std::vector<mapi::Property>& properties, ULONG tag);

// The id the SMS store gave the named property "SMS:Unicode", if any.
std::optional<ULONG> UnicodeMarkerId();

// A device with its settings record; UnicodeSms starts cleared.
class MessagingTest : public ::testing::Test {
protected:
    MessagingTest();

    TempDevice device_;
    Settings settings_;
};

}  // namespace nimbrel::test
