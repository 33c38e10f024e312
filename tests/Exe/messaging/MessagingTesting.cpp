/*
 * Puts messages into the SMS store's tables through the mapi functions, reads them back the same
 * way, and drives SmsStore::EnumerateFolder with a callback that keeps copies. Walk holds a
 * WalkState on its stack and passes its address as the callback's context; Remember fills it and
 * answers as the plan says, and Walk then moves the records out. Because seeding and reading back
 * bypass SmsStore, a test can check its work against the tables.
 */
#include "MessagingTesting.h"

#include "device/Database.h"
#include "kernel/CivilTime.h"
#include "mapi/MessageData.h"
#include "mapi/NamedProperties.h"
#include "mapi/PropertyRecord.h"
#include "mapi/Schema.h"

namespace nimbrel::test {
namespace {

// Keeps null apart from an empty string: null gives no value, a pointer to an empty string gives
// an empty one.
std::optional<std::u16string> Copy(LPCWSTR text)
{
    if (!text)
        return std::nullopt;
    return std::u16string(text);
}

struct WalkState {
    WalkPlan plan;
    std::vector<SeenRecord> records;
    void* expectedContext = nullptr;
    bool contextUnchanged = true;
};

HRESULT Remember(const MessageRecord* record, void* context, DWORD* stop)
{
    auto* state = static_cast<WalkState*>(context);
    // Accumulated with &=, so a single call with another context, or with a stop flag that is
    // missing or not 0 on entry, leaves it false for the whole walk.
    state->contextUnchanged &= context == state->expectedContext && stop && *stop == 0;
    SeenRecord seen;
    seen.folder = record->folder;
    seen.recipientName = Copy(record->recipientName);
    seen.recipientNumber = Copy(record->recipientNumber);
    seen.senderName = Copy(record->senderName);
    seen.senderNumber = Copy(record->senderNumber);
    seen.text = Copy(record->text);
    seen.time = *record->time;
    seen.read = record->read;
    // Taken before the record is added, so the first message has index 0; the plan's default of -1
    // never matches.
    const int index = static_cast<int>(state->records.size());
    state->records.push_back(std::move(seen));
    if (index == state->plan.stopAt)
        *stop = 1;
    return index == state->plan.failAt ? E_FAIL : S_OK;
}

}  // namespace

std::int64_t UtcMicros(int year, int month, int day, int hour, int minute, int second)
{
    const std::int64_t days = kernel::DaysFromCivil(year, month, day);
    // For 10:01 this adds 10 * 3600 + 60 = 36060 seconds to the start of the day before scaling to
    // microseconds.
    return (days * kernel::SecondsPerDay + hour * 3600 + minute * 60 + second) * kernel::MicrosPerSecond;
}

mapi::FolderRole RoleOf(SmsFolder folder)
{
    switch (folder) {
    case SmsFolder::Inbox:
        return mapi::FolderRole::Inbox;
    case SmsFolder::Sent:
        return mapi::FolderRole::Sent;
    case SmsFolder::Drafts:
        return mapi::FolderRole::Drafts;
    }
    // A value outside the three folders ends up here and is mapped to Root, not reported as an
    // error.
    return mapi::FolderRole::Root;
}

std::int64_t Seed(SmsFolder folder, std::u16string number, std::u16string name, std::u16string text,
    std::int64_t timeUtcMicros, bool read)
{
    const mapi::NewTextMessage message{RoleOf(folder), std::move(number), std::move(name), std::move(text),
        timeUtcMicros, read};
    return mapi::AddTextMessages({&message, 1}).front();
}

void AddRecipient(std::int64_t message, const std::u16string& number, const std::u16string& name)
{
    mapi::AddRecipient(message, {mapi::TextProperty(PR_EMAIL_ADDRESS_W, number),
                                    mapi::TextProperty(PR_ADDRTYPE_W, u"SMS"),
                                    mapi::LongProperty(PR_RECIPIENT_TYPE, MAPI_TO),
                                    mapi::TextProperty(PR_DISPLAY_NAME_W, name)});
}

void RemoveRecipients(std::int64_t message)
{
    mapi::RemoveAllRecipients(message);
}

WalkResult Walk(SmsStore& store, SmsFolder folder, bool headersOnly, bool deleteAfter, WalkPlan plan)
{
    WalkState state;
    state.plan = plan;
    state.expectedContext = &state;
    WalkResult walk;
    walk.result = store.EnumerateFolder(folder, Remember, headersOnly, deleteAfter, &state);
    walk.records = std::move(state.records);
    walk.contextUnchanged = state.contextUnchanged;
    return walk;
}

std::vector<mapi::Property> StoredProperties(std::int64_t message)
{
    std::vector<mapi::Property> properties;
    mapi::ReadRecord(mapi::MessageLayout, message, properties);
    return properties;
}

std::vector<std::vector<mapi::Property>> StoredRecipients(std::int64_t message)
{
    return mapi::ReadRecipients(message);
}

std::vector<mapi::TextMessage> FolderTexts(SmsFolder folder)
{
    return mapi::ListTextMessages(RoleOf(folder));
}

// A tag carries the property's type as well as its id, so the same id stored with another type is
// not found. The result points into the list and must not outlive it.
const mapi::Property* FindTag(const std::vector<mapi::Property>& properties, ULONG tag)
{
    for (const auto& property : properties) {
        if (property.tag == tag)
            return &property;
    }
    return nullptr;
}

std::optional<ULONG> UnicodeMarkerId()
{
    mapi::PropertyName name;
    name.set = PS_MAPI;
    name.kind = MNID_STRING;
    name.text = u"SMS:Unicode";
    return mapi::NamedPropertyId(mapi::SmsStoreId, name, false);
}

MessagingTest::MessagingTest()
{
    settings_.UnicodeSms = false;
}

}  // namespace nimbrel::test
