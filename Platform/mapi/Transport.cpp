/*
 * Sends submitted SMS messages by copying them into the mapi_sms_sent log and then updating their
 * mapi_message rows. RunSmsTransport gathers the waiting ids and, for each, either records an
 * error or logs one row per recipient and moves the message to Sent. The columns submitted and
 * transport_error carry the state between runs: they decide what the next run picks up. Selection,
 * log and moves share one transaction.
 */
#include "mapi/Transport.h"

#include <optional>

#include "cemapi.h"

#include "device/Clock.h"
#include "device/Database.h"
#include "kernel/CivilTime.h"
#include "mapi/NamedProperties.h"
#include "mapi/Query.h"
#include "mapi/Schema.h"
#include "mapi/StoredText.h"

namespace nimbrel::mapi {
namespace {

struct Recipient {
    std::u16string name;
    std::u16string number;
};

// The ids are collected before any message is handled, since the updates that follow change the
// very columns this query filters on. A message with an error is skipped when retryFailed is false
// and selected when it is true.
std::vector<std::int64_t> WaitingMessages(bool retryFailed)
{
    Query select("SELECT m.id FROM mapi_message m JOIN mapi_folder f ON f.id = m.folder "
                 "WHERE m.submitted <> 0 AND f.store = ?1 AND (?2 OR m.transport_error IS NULL) ORDER BY m.id");
    select->Bind(1, static_cast<std::int64_t>(SmsStoreId)).Bind(2, retryFailed ? 1 : 0);
    std::vector<std::int64_t> ids;
    while (select->Step())
        ids.push_back(select->Int(0));
    return ids;
}

// The text of an SMS is kept in the subject column. A NULL subject or a missing row gives an empty
// text, which is still sent.
std::u16string TextOf(std::int64_t message)
{
    Query select("SELECT IFNULL(subject, '') FROM mapi_message WHERE id = ?1");
    select->Bind(1, message);
    return select->Step() ? DecodeText(select->Text(0)) : std::u16string();
}

// Recipients without a number are dropped, so a message that has only such recipients fails just
// like one with none.
std::vector<Recipient> RecipientsOf(std::int64_t message)
{
    Query select("SELECT IFNULL(display_name, ''), email FROM mapi_recipient "
                 "WHERE message = ?1 AND email IS NOT NULL AND email <> '' ORDER BY row_id");
    select->Bind(1, message);
    std::vector<Recipient> recipients;
    while (select->Step())
        recipients.push_back({DecodeText(select->Text(0)), DecodeText(select->Text(1))});
    return recipients;
}

// Without an id for the named property no message can carry the marker, so the query is skipped. A
// value stored under another type than PT_BOOLEAN does not count.
bool MarkedUnicode(std::int64_t message, std::optional<ULONG> markerId)
{
    if (!markerId)
        return false;
    Query select("SELECT value FROM mapi_message_prop WHERE message = ?1 AND prop_id = ?2 AND type = ?3");
    select->Bind(1, message).Bind(2, static_cast<std::int64_t>(*markerId)).Bind(3, static_cast<std::int64_t>(PT_BOOLEAN));
    return select->Step() && select->Int(0) != 0;
}

// The message stays submitted and in its folder; the error alone keeps it out of the next run
// unless that run retries failures.
void NoteFailure(std::int64_t message, HRESULT error)
{
    Query update("UPDATE mapi_message SET transport_error = ?2 WHERE id = ?1");
    update->Bind(1, message).Bind(2, static_cast<std::int64_t>(error));
    update->Run();
}

// Number, name and text are copied into the log row, so later edits of the message do not alter
// what was logged.
void Log(std::int64_t message, const Recipient& recipient, const std::u16string& text, bool unicode, std::int64_t now)
{
    Query insert("INSERT INTO mapi_sms_sent (message, number, name, text, unicode, time) "
                 "VALUES (?1, ?2, ?3, ?4, ?5, ?6)");
    insert->Bind(1, message).Bind(2, EncodeText(recipient.number)).Bind(3, EncodeText(recipient.name));
    insert->Bind(4, EncodeText(text)).Bind(5, unicode ? 1 : 0).Bind(6, now);
    insert->Run();
}

// The message is sent: into Sent Items, no longer unsent, delivered now.
void MoveToSent(std::int64_t message, std::int64_t now)
{
    // Only the unsent bit is cleared: flags 0x29 become 0x21, still read and from me. Clearing
    // submitted prevents a second sending, and the error must be NULL rather than 0 because
    // WaitingMessages tests for NULL.
    Query update("UPDATE mapi_message SET folder = ?2, flags = IFNULL(flags, 0) & ~?3, submitted = 0, "
                 "transport_error = NULL, delivery_time = ?4 WHERE id = ?1");
    update->Bind(1, message).Bind(2, static_cast<std::int64_t>(FolderIdOf(SmsStoreId, FolderRole::Sent)));
    update->Bind(3, static_cast<std::int64_t>(MSGFLAG_UNSENT));
    update->Bind(4, kernel::TicksFromMicros(now));
    update->Run();
}

}  // namespace

TransportRun RunSmsTransport(bool retryFailed)
{
    EnsureStoreSchema();
    TransportRun run;
    // Opened before the waiting ids are read: otherwise two processes could pick up the same
    // message before either had moved it.
    device::Transaction transaction;
    const auto markerId = NamedPropertyId(SmsStoreId, {PS_MAPI, MNID_STRING, 0, UnicodeMarkerName}, false);
    // One time serves the whole run, so the log rows and the delivery times agree. The log keeps
    // microseconds, while MoveToSent converts to ticks.
    const std::int64_t now = device::NowMicros();
    for (const std::int64_t message : WaitingMessages(retryFailed)) {
        const auto recipients = RecipientsOf(message);
        // Failures do not stop the run. The counts are of messages, not recipients: one message to
        // two numbers and one without a number give two log rows, sent 1 and failed 1.
        if (recipients.empty()) {
            NoteFailure(message, MAPI_E_NO_RECIPIENTS);
            ++run.failed;
            continue;
        }
        const std::u16string text = TextOf(message);
        const bool unicode = MarkedUnicode(message, markerId);
        for (const auto& recipient : recipients)
            Log(message, recipient, text, unicode, now);
        MoveToSent(message, now);
        ++run.sent;
    }
    transaction.Commit();
    return run;
}

std::vector<SentText> ListSentTexts()
{
    EnsureStoreSchema();
    Query select("SELECT message, number, name, text, unicode, time FROM mapi_sms_sent ORDER BY id");
    std::vector<SentText> texts;
    while (select->Step()) {
        // The fields are filled by position, so the column order of the query must follow the
        // member order of SentText.
        texts.push_back({select->Int(0), DecodeText(select->Text(1)), DecodeText(select->Text(2)),
            DecodeText(select->Text(3)), select->Int(4) != 0, select->Int(5)});
    }
    return texts;
}

}  // namespace nimbrel::mapi
