// One record of a backup volume, and the conversions between a record and a
// MessageRecord.
//
// Every record has up to eight properties, in this order: the folder (32-bit
// integer), the delivery time (a FILETIME holding local time: the message's
// local calendar time converted without a time-zone change), the recipient's
// name and number, the sender's name and number, the text (wide strings) and
// the read flag (boolean). A string the message lacks is left out of the
// record. The property ids and the folder values are part of the file format
// and never change.
#pragma once

#include "messaging/MessageRecord.h"
#include "windbase.h"

class SmsStore;

namespace BackupProperty {
constexpr CEPROPID Folder = 0x00010003;
constexpr CEPROPID Time = 0x00020040;
constexpr CEPROPID RecipientName = 0x0003001F;
constexpr CEPROPID RecipientNumber = 0x0004001F;
constexpr CEPROPID SenderName = 0x0005001F;
constexpr CEPROPID SenderNumber = 0x0006001F;
constexpr CEPROPID Text = 0x0007001F;
constexpr CEPROPID Read = 0x0008000B;
constexpr WORD Count = 8;
}  // namespace BackupProperty

// The values of a record as read back. The texts point into the read buffer
// and are valid while it is.
struct BackupRecord {
    // A record without a folder belongs to the Inbox.
    DWORD folder = 0;
    bool hasTime = false;
    FILETIME localTime{};
    LPCWSTR recipientName = nullptr;
    LPCWSTR recipientNumber = nullptr;
    LPCWSTR senderName = nullptr;
    LPCWSTR senderNumber = nullptr;
    LPCWSTR text = nullptr;
    DWORD read = 0;

    // Takes the properties in the order delivered; those flagged as not
    // present and unknown ids are skipped.
    static BackupRecord FromProperties(const CEPROPVAL* properties, WORD count);

    // The message is the one this record was written from: same folder, time,
    // texts (a missing text and an empty one are the same) and read flag.
    bool Matches(const MessageRecord& message) const;
};

// Fills the eight values of a record from a message (its time local);
// E_FAIL when the time is missing or cannot be converted. The values point
// into the message.
HRESULT PropertiesFromMessage(const MessageRecord& message, CEPROPVAL (&values)[BackupProperty::Count]);

// Recreates the message of a record in the store, when its folder is
// included: the Inbox (0) with includeInbox, the Sent folder (1) with
// includeSent, any other folder always; a skipped record is a success. The
// local time is taken back to UTC with the device's current time-zone rules.
// E_FAIL for a record without a time or one that cannot be converted; else
// the result of CreateMessage.
HRESULT RestoreRecord(const CEPROPVAL* properties, WORD count, bool includeInbox, bool includeSent, SmsStore& store);
