// The base of the records the program stores in registry keys of their own
// (contact groups, scheduled messages): a text, the recipients as a contact
// id list, a modified flag and the name of the record's key.
//
// A record is created empty: no contacts, no text, not modified, no key name,
// session closed. Loading fills it and clears modified; the operations below
// set modified whenever they change the text or the contacts; the derived
// class's save writes it and clears modified. The key name is a braced GUID
// string given by the first save and never changes afterwards.
//
// Owners destroy records through their derived type, so the destructor is
// not virtual (and not public).
#pragma once

#include <cstddef>

#include "app/OwnedText.h"
#include "contacts/ContactIdList.h"
#include "contacts/ContactsSession.h"
#include "windows.h"

class RegKey;

class RecipientRecord {
public:
    // Characters of the key name, the terminator included: a braced GUID
    // string has 38.
    static constexpr int KeyNameCapacity = 39;

    RecipientRecord(const RecipientRecord&) = delete;
    RecipientRecord& operator=(const RecipientRecord&) = delete;

    // Reads the record stored under that key name.
    virtual HRESULT Load(LPCWSTR keyName) = 0;
    // Runs the record's edit dialog modally and saves when it was confirmed
    // and something changed.
    virtual HRESULT Edit(HWND parent) = 0;
    // Deletes the record's key.
    virtual HRESULT Delete() = 0;

    // Replaces the text with a copy and sets modified, unless the new text
    // compares equal to the current one in the user's locale (then nothing
    // changes). E_OUTOFMEMORY for a null text or a failed copy (the text is
    // then gone).
    HRESULT SetText(LPCWSTR text);
    // Appends the id and sets modified; S_OK also when it was there already
    // (nothing changes then); E_FAIL for 0.
    HRESULT AddContact(DWORD id);
    // Removes the id and sets modified; E_FAIL for 0 or an id not in the list.
    HRESULT RemoveContact(DWORD id);
    // Empties the list and sets modified, even when it was empty.
    HRESULT ClearContacts();

    // The contacts in the stored form: a new LocalAlloc buffer of 4 bytes per
    // id that the caller frees with LocalFree. E_FAIL for an empty list (no
    // buffer, count 0), E_INVALIDARG without the out arguments,
    // E_OUTOFMEMORY when the buffer cannot be had.
    HRESULT ContactsToBuffer(BYTE** buffer, DWORD* bytes) const;
    // Adds each whole 4-byte id of the buffer, in order, with AddContact (so
    // 0 and repeats are dropped); trailing bytes are ignored. E_INVALIDARG
    // without a buffer.
    HRESULT ContactsFromBuffer(const BYTE* buffer, DWORD bytes);

    // The parent path (ending in a backslash) followed by the key name; null
    // when memory runs out.
    OwnedText KeyPath(LPCWSTR parentPath) const;
    // Deletes the record's key below the parent path under
    // HKEY_CURRENT_USER and empties the contacts (modified stays as it is).
    // E_FAIL for a record never saved or when the key cannot be deleted.
    HRESULT DeleteKey(LPCWSTR parentPath);

    // The recipients as one text, through the record's own contacts session
    // (opened with the main window as owner on first use): with numbers each
    // contact as "name <number>;", without them as "name; ". Contacts the
    // contacts application no longer knows are left out. The session's
    // success code with a non-empty text; E_FAIL when the text is empty; the
    // session's failure when it cannot be opened.
    HRESULT BuildRecipientText(OwnedText& text, bool withNumbers);

    std::size_t ContactCount() const { return contacts_.Count(); }
    // The id at that position; 0 past the end.
    DWORD ContactAt(std::size_t index) const { return contacts_.At(index); }
    bool HasContact(DWORD id) const { return contacts_.Contains(id); }
    // The text; null until one is set.
    LPCWSTR Text() const { return text_.get(); }
    bool IsModified() const { return modified_; }
    // Empty until the first save.
    LPCWSTR KeyName() const { return keyName_; }

protected:
    RecipientRecord() = default;
    // Frees the text, empties the contacts and closes the session.
    ~RecipientRecord();

    // Copies the key name of a record being loaded; the copy's
    // insufficient-buffer error for a name of 39 characters or more (the
    // field then holds what fitted), E_FAIL for an empty one.
    HRESULT SetKeyName(LPCWSTR keyName);
    // Gives a record that was never saved its braced GUID key name; the
    // failure of CreateGuidString leaves the name empty.
    HRESULT EnsureKeyName();
    // Reads the "Contacts" value of the key into the emptied contacts. E_FAIL
    // when the value is missing, not REG_BINARY or cannot be read;
    // E_OUTOFMEMORY when its bytes cannot be held. Modified is left to the
    // caller.
    HRESULT ReadContactsValue(const RegKey& key);
    // Writes the contacts as the "Contacts" value of the key; length zero
    // when there are none. A failed write goes unnoticed, as every value
    // write of a save does (S_OK); E_OUTOFMEMORY, with nothing written, when
    // the contacts cannot be turned into bytes.
    HRESULT WriteContactsValue(RegKey& key) const;

    ContactIdList contacts_;
    OwnedText text_;
    bool modified_ = false;
    WCHAR keyName_[KeyNameCapacity] = {};
    // For BuildRecipientText.
    ContactsSession session_;
};
