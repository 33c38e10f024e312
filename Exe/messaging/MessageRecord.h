// One text message as the program hands it around: delivered by
// SmsStore::EnumerateFolder, and given to SmsStore::CreateMessage.
#pragma once

#include "messaging/SmsFolder.h"
#include "windows.h"

// The record owns none of its texts. In a record delivered by
// EnumerateFolder the texts and the time belong to the walk and are valid
// only during the callback: a callback that keeps anything copies it.
struct MessageRecord {
    SmsFolder folder = SmsFolder::Inbox;
    // The message's recipient (the last one when it has several); null when
    // it has none.
    LPCWSTR recipientName = nullptr;
    LPCWSTR recipientNumber = nullptr;
    LPCWSTR senderName = nullptr;
    // The sender's phone number.
    LPCWSTR senderNumber = nullptr;
    // The text; a text message keeps it in its subject. Null in a
    // headers-only walk.
    LPCWSTR text = nullptr;
    // From EnumerateFolder: the delivery time in local time. For
    // CreateMessage: the time in UTC.
    const SYSTEMTIME* time = nullptr;
    // 1 when the message is marked read, else 0 (always 0 in a headers-only walk).
    DWORD read = 0;
};

// Called once per message of a walk, newest first. context is the caller's,
// unchanged; *stop is 0 on entry and set to non-zero ends the walk after this
// message. A negative result keeps the message (no deletion) and the walk
// goes on.
using EnumerateCallback = HRESULT (*)(const MessageRecord* record, void* context, DWORD* stop);
