// A contact group: a named list of contacts that the user can address one
// text to in a single step. Each group is stored in a key of its own,
// HKEY_CURRENT_USER\Software\Dovrane\Nimbrel\Groups\<braced GUID>, whose
// default value (REG_SZ) holds the name and whose "Contacts" value the
// members.
//
// Texts to a group are not sent by the program: the platform's text composer
// opens addressed to all members, and the user writes and sends there.
#pragma once

#include "contacts/RecipientRecord.h"
#include "windows.h"

class ContactGroup : public RecipientRecord {
public:
    // The key the groups' keys are made in.
    static constexpr LPCWSTR GroupsPath = u"Software\\Dovrane\\Nimbrel\\Groups\\";
    // The longest name, without the terminator.
    static constexpr int NameLength = 25;

    // No name (null), no members, not modified, never saved.
    ContactGroup() = default;
    ~ContactGroup() = default;

    // Reads the group stored under the key name. E_FAIL for an empty name, a
    // key that cannot be opened, a name value that is missing, not a text or
    // longer than 25 characters, and a "Contacts" value that is missing or
    // not binary; the copy's insufficient-buffer error for a key name of 39
    // characters or more.
    HRESULT Load(LPCWSTR keyName) override;
    // Clears modified and runs the group editor (dialog 602) on this group,
    // owned by the parent; when it is confirmed and something changed, saves
    // and returns the save's result. E_FAIL, with nothing stored, when it was
    // cancelled, could not start or nothing changed. Members changed in a
    // cancelled editor stay changed in this object.
    HRESULT Edit(HWND parent) override;
    // Deletes the group's key; E_FAIL when that fails or it was never saved.
    HRESULT Delete() override;

    // Writes the name and the members, giving a group saved for the first
    // time its key name. E_OUTOFMEMORY without a name and E_FAIL for an empty
    // one (nothing is written in either case); the failure of
    // CreateGuidString; E_FAIL when the key cannot be created. The results of
    // the value writes are not checked.
    HRESULT Save();

    // Opens the platform's text composer addressed to every member the
    // contacts application still knows, each as "name <number>;". E_FAIL for
    // a group without members; the failure of building the recipients (none
    // of them left, for one) or of the composer.
    HRESULT SendToGroup();
};
