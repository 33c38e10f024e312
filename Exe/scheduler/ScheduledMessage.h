// A scheduled text: a message body, its recipients and the local date and
// time to send it at, stored in a registry key of its own below
// "Software\Dovrane\Nimbrel\Scheduled SMS\" under HKEY_CURRENT_USER:
//
//   "Body"      REG_SZ      the text, terminator included (at most 160
//                           characters)
//   "Time"      REG_BINARY  the DateTime value, 8 bytes little-endian: days
//                           since 1899-12-30 00:00, local time
//   "Contacts"  REG_BINARY  the recipients' contact ids (length zero for none)
//
// A message stays stored after it was sent; the list shows it as past until
// the user deletes it.
#pragma once

#include <memory>

#include "app/DateTime.h"
#include "contacts/ContactsSession.h"
#include "contacts/RecipientRecord.h"
#include "messaging/SmsStore.h"
#include "windows.h"

class ScheduledMessage : public RecipientRecord {
public:
    // The parent of every message's key, ending in a backslash.
    static constexpr LPCWSTR ParentPath = u"Software\\Dovrane\\Nimbrel\\Scheduled SMS\\";
    // Longest body, in characters.
    static constexpr DWORD MaxTextLength = 160;

    // No recipients, no text, not modified, no key name; the time is 08:00
    // tomorrow by the device's local date.
    ScheduledMessage();
    ~ScheduledMessage();

    // Reads the message stored under the key name. E_FAIL for an empty name,
    // a missing key, and a missing or malformed value (a body that is no
    // terminated text of at most 160 characters, a time that is no
    // REG_BINARY of at most 8 bytes, contacts that are no REG_BINARY); the
    // key name's copy error for a name too long; E_OUTOFMEMORY when the
    // contacts cannot be read into memory.
    HRESULT Load(LPCWSTR keyName) override;
    // Runs the edit dialog on this message, owned by the parent; when it
    // ends with OK and something changed, saves and returns the result of
    // saving. E_FAIL otherwise, with nothing stored.
    HRESULT Edit(HWND parent) override;
    // Deletes the stored key; E_FAIL for a message never saved or a key that
    // cannot be deleted.
    HRESULT Delete() override;

    // Writes the three values, giving the message its key name on the first
    // save. The error of CreateGuidString (nothing written); E_FAIL when the
    // key cannot be created. The value writes themselves are not checked.
    HRESULT Save();

    // S_FALSE when the time equals the current one (nothing changes);
    // otherwise replaces it, sets modified and returns S_OK.
    HRESULT SetTime(const DateTime& time);
    const DateTime& Time() const { return time_; }

    // The scheduler's own session and store while it sends this message;
    // both closed when the message goes.
    ContactsSession SendSession;
    std::unique_ptr<SmsStore> Store;

private:
    HRESULT ReadBody(const RegKey& key);
    HRESULT ReadTime(const RegKey& key);

    DateTime time_;
};
