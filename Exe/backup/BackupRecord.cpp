/*
 * Converts between messages and database properties in both directions. PropertiesFromMessage
 * writes the values that FromProperties later reads, and RestoreRecord builds on FromProperties to
 * recreate a message. Matches compares a read record with a message, using the same time
 * conversion as the writing side, so that equal messages give equal values. Strings are passed as
 * pointers throughout and none are copied here.
 */
#include "backup/BackupRecord.h"

#include "messaging/SmsStore.h"

namespace {

// The property id carries the value's type in its low word, so no separate type is set. Zeroed
// flags mean the value is present.
CEPROPVAL Value(CEPROPID id)
{
    CEPROPVAL value{};
    value.propid = id;
    return value;
}

// A missing text is left out of the record rather than stored empty, so that
// a restore gives the message back exactly as it was.
CEPROPVAL TextValue(CEPROPID id, LPCWSTR text)
{
    CEPROPVAL value = Value(id);
    if (!text) {
        value.wFlags = CEDB_PROPDELETE;
        return value;
    }
    value.val.lpwstr = const_cast<LPWSTR>(text);
    return value;
}

// Null counts as empty on both sides, because a record does not store a missing text and reads
// back as null. The comparison is case-sensitive.
bool SameText(LPCWSTR stored, LPCWSTR message)
{
    const LPCWSTR a = stored ? stored : u"";
    const LPCWSTR b = message ? message : u"";
    return wcscmp(a, b) == 0;
}

}  // namespace

// Values are recognised by id, not by position, so a record with left-out strings reads correctly.
// If an id came twice, the later value would win.
BackupRecord BackupRecord::FromProperties(const CEPROPVAL* properties, WORD count)
{
    BackupRecord record;
    // A null array gives a record with its defaults: folder 0 and no time.
    for (WORD i = 0; properties && i < count; ++i) {
        const CEPROPVAL& value = properties[i];
        // Skipping leaves the default in place, so an absent string stays null and an absent read
        // flag stays 0.
        if (value.wFlags & CEDB_PROPNOTFOUND)
            continue;
        switch (value.propid) {
        case BackupProperty::Folder:
            record.folder = static_cast<DWORD>(value.val.lVal);
            break;
        case BackupProperty::Time:
            record.hasTime = true;
            record.localTime = value.val.filetime;
            break;
        case BackupProperty::RecipientName:
            record.recipientName = value.val.lpwstr;
            break;
        case BackupProperty::RecipientNumber:
            record.recipientNumber = value.val.lpwstr;
            break;
        case BackupProperty::SenderName:
            record.senderName = value.val.lpwstr;
            break;
        case BackupProperty::SenderNumber:
            record.senderNumber = value.val.lpwstr;
            break;
        case BackupProperty::Text:
            record.text = value.val.lpwstr;
            break;
        case BackupProperty::Read:
            record.read = value.val.boolVal ? 1 : 0;
            break;
        default:
            break;
        }
    }
    return record;
}

bool BackupRecord::Matches(const MessageRecord& message) const
{
    // Without a time on both sides there is nothing to identify the message by, so the answer is
    // no match.
    if (static_cast<DWORD>(message.folder) != folder || !hasTime || !message.time)
        return false;
    FILETIME time{};
    if (!SystemTimeToFileTime(message.time, &time))
        return false;
    // Compared to the last tick. This works because PropertiesFromMessage fills the stored value
    // with the same conversion and no time-zone change.
    if (time.dwLowDateTime != localTime.dwLowDateTime || time.dwHighDateTime != localTime.dwHighDateTime)
        return false;
    // The message's flag is reduced to 0 or 1 first, as FromProperties did for the record: a flag
    // of 4 equals a stored 1.
    if ((message.read ? 1u : 0u) != read)
        return false;
    return SameText(recipientName, message.recipientName) && SameText(recipientNumber, message.recipientNumber) &&
           SameText(senderName, message.senderName) && SameText(senderNumber, message.senderNumber) &&
           SameText(text, message.text);
}

HRESULT PropertiesFromMessage(const MessageRecord& message, CEPROPVAL (&values)[BackupProperty::Count])
{
    FILETIME time{};
    // Checked before any value is filled, so on failure the caller's array is untouched and must
    // not be written.
    if (!message.time || !SystemTimeToFileTime(message.time, &time))
        return E_FAIL;
    values[0] = Value(BackupProperty::Folder);
    values[0].val.lVal = static_cast<LONG>(message.folder);
    values[1] = Value(BackupProperty::Time);
    values[1].val.filetime = time;
    values[2] = TextValue(BackupProperty::RecipientName, message.recipientName);
    values[3] = TextValue(BackupProperty::RecipientNumber, message.recipientNumber);
    values[4] = TextValue(BackupProperty::SenderName, message.senderName);
    values[5] = TextValue(BackupProperty::SenderNumber, message.senderNumber);
    values[6] = TextValue(BackupProperty::Text, message.text);
    // A read flag is stored for unread messages as well, as FALSE.
    values[7] = Value(BackupProperty::Read);
    values[7].val.boolVal = message.read ? TRUE : FALSE;
    return S_OK;
}

HRESULT RestoreRecord(const CEPROPVAL* properties, WORD count, bool includeInbox, bool includeSent, SmsStore& store)
{
    const BackupRecord record = BackupRecord::FromProperties(properties, count);
    // The folder tests come before the time test, so a record of an excluded folder succeeds even
    // if it has no time.
    if (record.folder == static_cast<DWORD>(SmsFolder::Inbox) && !includeInbox)
        return S_OK;
    if (record.folder == static_cast<DWORD>(SmsFolder::Sent) && !includeSent)
        return S_OK;
    // Only received and sent texts are ever backed up. A message created in
    // Drafts would be submitted to the transport, so a file naming any other
    // folder never makes the phone send a text.
    if (record.folder != static_cast<DWORD>(SmsFolder::Inbox) && record.folder != static_cast<DWORD>(SmsFolder::Sent))
        return E_INVALIDARG;
    // No message is made without a time.
    if (!record.hasTime)
        return E_FAIL;
    // The stored value is local time, while the new message takes UTC. On a device at UTC+2 a
    // stored 14:30 becomes 12:30. If the zone has since changed to UTC+1, the same record gives
    // 13:30, which keeps the clock time but moves the instant by an hour.
    FILETIME utc{};
    SYSTEMTIME time{};
    if (!LocalFileTimeToFileTime(&record.localTime, &utc) || !FileTimeToSystemTime(&utc, &time))
        return E_FAIL;

    MessageRecord message;
    // The cast is sound because the checks above let through just Inbox and Sent.
    message.folder = static_cast<SmsFolder>(record.folder);
    message.recipientName = record.recipientName;
    message.recipientNumber = record.recipientNumber;
    message.senderName = record.senderName;
    message.senderNumber = record.senderNumber;
    message.text = record.text;
    // Points at the local variable, and the strings point into the caller's read buffer; both last
    // until CreateMessage returns.
    message.time = &time;
    message.read = record.read;
    return store.CreateMessage(message);
}
