// The program's session with the device's SMS message store: the messaging
// session, the store whose display name is "SMS" and its Inbox, Sent and
// Drafts folders. Every user of the store holds its own SmsStore and opens
// its own session; nothing is shared between instances.
//
// Cleared (nothing held) -> Open (possibly partly opened on failure) -> any
// number of EnumerateFolder, CreateMessage and Send -> Close, which the
// destructor runs when the owner has not. An SmsStore is not reopened.
//
// Used by one thread at a time; no locks. Every platform error is returned
// unchanged and nothing is shown to the user: callers decide what to report.
#pragma once

#include <cstddef>

#include "app/InterfaceRef.h"
#include "app/OwnedText.h"
#include "cemapi.h"
#include "messaging/MapiMemory.h"
#include "messaging/MessageRecord.h"
#include "messaging/SmsFolder.h"

class Settings;

class SmsStore {
public:
    // settings is the process's settings record: CreateMessage marks new
    // texts as Unicode texts when its UnicodeSms is set. It outlives the store.
    explicit SmsStore(const Settings& settings);
    ~SmsStore();
    SmsStore(const SmsStore&) = delete;
    SmsStore& operator=(const SmsStore&) = delete;

    // Initialises the messaging API, logs on, finds the store named exactly
    // "SMS" and opens its three folders. MAPI_E_NOT_FOUND when no store has
    // that name. On failure what was opened stays held until Close.
    HRESULT Open();
    // Logs off and releases the folders (Drafts, Sent, Inbox), the store and
    // the session; balances Open's MAPIInitialize. A second call does nothing.
    void Close();

    // The opened folder of the kind; null for a kind other than 0, 1 and 2 or
    // a folder that is not open. The store keeps the reference.
    IMAPIFolder* GetFolder(SmsFolder kind) const;

    // Hands every message of the folder, newest delivery first, to the
    // callback, fetching one row at a time. headersOnly reads only the
    // delivery time, the sender and the entry id (no text, read 0);
    // deleteAfter deletes each message whose callback succeeded. The first
    // failing call of the store ends the walk with its error; a failing
    // callback does not. E_INVALIDARG for a kind that names no open folder or
    // a null callback.
    HRESULT EnumerateFolder(SmsFolder kind, EnumerateCallback callback, bool headersOnly, bool deleteAfter,
        void* context);

    // The recipient of the message with that entry id, through the session:
    // name and address of the last recipient row (null when the message has
    // none, and when a row lacks the value).
    HRESULT ReadRecipient(const SBinary& entryId, OwnedText& name, OwnedText& address);

    // Makes a message in the record's folder from the record (its time in
    // UTC); in Drafts the message is submitted to the SMS transport. E_FAIL
    // for a text of more than MaxTextLength characters or a time that cannot
    // be converted; E_INVALIDARG for a folder that is not open.
    HRESULT CreateMessage(const MessageRecord& record);

    // Sends a text now: a message created in Drafts (submitted there), then the
    // SMS transport asked to synchronise, whose answer is the result.
    HRESULT Send(LPCWSTR name, LPCWSTR address, LPCWSTR text);

    // Longest text of one message, in characters.
    static constexpr std::size_t MaxTextLength = 160;

private:
    HRESULT FindSmsStore(IMAPITable* stores, RowSet& found);
    HRESULT OpenFolders();
    HRESULT MarkAsUnicode(IMessage* message);

    const Settings& settings_;
    InterfaceRef<IMAPISession> session_;
    InterfaceRef<IMsgStore> store_;
    InterfaceRef<IMAPIFolder> folders_[SmsFolderCount];
    // MAPIInitialize succeeded and MAPIUninitialize is still owed.
    bool initialized_ = false;
};
