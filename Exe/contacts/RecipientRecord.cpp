/*
 * Holds a record's text and contact ids in memory and converts the ids to and from the byte run
 * kept in a registry value. A save needs EnsureKeyName before KeyPath, because with an empty key
 * name KeyPath gives just the parent path. Reading goes through AddContact, which sets modified_,
 * so a loader has to clear the flag afterwards. BuildRecipientText stands apart from the storage:
 * it looks each id up through session_ at the time of the call.
 */
#include "contacts/RecipientRecord.h"

#include <limits>
#include <new>
#include <string>

#include "strsafe.h"

#include "app/AppGlobals.h"
#include "app/RegKey.h"
#include "app/UtilityLibrary.h"

namespace {

// LocalAlloc'd bytes, freed with LocalFree.
struct LocalDeleter {
    void operator()(BYTE* bytes) const { LocalFree(reinterpret_cast<HLOCAL>(bytes)); }
};
using LocalBytes = std::unique_ptr<BYTE, LocalDeleter>;

// A null number picks the form without brackets; name must not be null. Two contacts give "Ann
// <555>;Bob <777>;" with numbers and "Ann; Bob; " without.
void AppendEntry(std::u16string& text, const OLECHAR* name, const OLECHAR* number)
{
    text += name;
    if (!number) {
        text += u"; ";
        return;
    }
    text += u" <";
    text += number;
    text += u">;";
}

}  // namespace

RecipientRecord::~RecipientRecord() = default;

HRESULT RecipientRecord::SetText(LPCWSTR text)
{
    if (!text)
        return E_OUTOFMEMORY;
    // With flags 0 letter case counts, so changing "work" to "Work" is a change.
    if (text_ && CompareStringW(LOCALE_USER_DEFAULT, 0, text_.get(), -1, text, -1) == CSTR_EQUAL)
        return S_OK;
    text_ = CopyText(text);
    if (!text_)
        return E_OUTOFMEMORY;
    modified_ = true;
    return S_OK;
}

HRESULT RecipientRecord::AddContact(DWORD id)
{
    const HRESULT added = contacts_.Add(id);
    if (FAILED(added))
        return added;
    // Another success code from Add means the id was there already.
    if (added == S_OK)
        modified_ = true;
    return S_OK;
}

HRESULT RecipientRecord::RemoveContact(DWORD id)
{
    const HRESULT removed = contacts_.Remove(id);
    if (FAILED(removed))
        return removed;
    modified_ = true;
    return S_OK;
}

HRESULT RecipientRecord::ClearContacts()
{
    contacts_.Clear();
    modified_ = true;
    return S_OK;
}

HRESULT RecipientRecord::ContactsToBuffer(BYTE** buffer, DWORD* bytes) const
{
    if (!buffer || !bytes)
        return E_INVALIDARG;
    *buffer = nullptr;
    *bytes = 0;
    const std::size_t count = contacts_.Count();
    if (count == 0)
        return E_FAIL;
    // Keeps the byte count within a DWORD: at 4 bytes an id, 1073741823 ids still fit.
    if (count > std::numeric_limits<DWORD>::max() / ContactIdList::IdBytes)
        return E_OUTOFMEMORY;
    const DWORD size = static_cast<DWORD>(count * ContactIdList::IdBytes);
    LocalBytes made(reinterpret_cast<BYTE*>(LocalAlloc(LPTR, size)));
    if (!made)
        return E_OUTOFMEMORY;
    // Little-endian whatever the host, as the stored form says.
    for (std::size_t i = 0; i < count; ++i) {
        const DWORD id = contacts_.At(i);
        BYTE* at = made.get() + i * ContactIdList::IdBytes;
        // Lowest byte first: id 0x01020304 is stored as 04 03 02 01.
        for (DWORD b = 0; b < ContactIdList::IdBytes; ++b)
            at[b] = static_cast<BYTE>(id >> (8 * b));
    }
    *buffer = made.release();
    *bytes = size;
    return S_OK;
}

HRESULT RecipientRecord::ContactsFromBuffer(const BYTE* buffer, DWORD bytes)
{
    if (!buffer)
        return E_INVALIDARG;
    // The offset grows only while a whole id remains, so the unsigned subtraction cannot wrap. Of
    // 10 bytes, the ids at 0 and 4 are read; at 8 only two bytes remain and the loop ends.
    for (DWORD offset = 0; bytes - offset >= ContactIdList::IdBytes; offset += ContactIdList::IdBytes) {
        DWORD id = 0;
        // The cast comes before the shift because a BYTE would be promoted to a signed int, where
        // 0x80 shifted by 24 does not fit.
        for (DWORD b = 0; b < ContactIdList::IdBytes; ++b)
            id |= static_cast<DWORD>(buffer[offset + b]) << (8 * b);
        AddContact(id);
    }
    return S_OK;
}

OwnedText RecipientRecord::KeyPath(LPCWSTR parentPath) const
{
    if (!parentPath)
        return nullptr;
    const std::size_t parentLength = wcslen(parentPath);
    const std::size_t nameLength = wcslen(keyName_);
    // Room for both parts and one terminator, which the second copy brings along from the key
    // name. No separator is added: "Groups\" and a 38-character name need 7 + 38 + 1 = 46
    // characters.
    OwnedText path = AllocateText(parentLength + nameLength + 1);
    if (!path)
        return nullptr;
    std::copy(parentPath, parentPath + parentLength, path.get());
    std::copy(keyName_, keyName_ + nameLength + 1, path.get() + parentLength);
    return path;
}

HRESULT RecipientRecord::DeleteKey(LPCWSTR parentPath)
{
    if (keyName_[0] == 0)
        return E_FAIL;
    RegKey parent;
    if (parent.Open(HKEY_CURRENT_USER, parentPath, KEY_READ | KEY_WRITE) != ERROR_SUCCESS)
        return E_FAIL;
    if (RegDeleteKeyW(parent.Handle(), keyName_) != ERROR_SUCCESS)
        return E_FAIL;
    // keyName_ stays as it is, so EnsureKeyName would keep the same name for a later save.
    contacts_.Clear();
    return S_OK;
}

HRESULT RecipientRecord::BuildRecipientText(OwnedText& text, bool withNumbers)
{
    text.reset();
    const HRESULT opened = session_.Open(App.MainWindow.Window);
    if (FAILED(opened))
        return opened;
    std::u16string built;
    // Growing the string can throw; callers get that as a result code instead of an exception.
    try {
        for (std::size_t i = 0; i < contacts_.Count(); ++i) {
            // A contact that cannot be read is left out; the others still go in.
            InterfaceRef<IContact> contact;
            if (FAILED(session_.FindContact(contacts_.At(i), contact)))
                continue;
            OwnedBstr name;
            if (FAILED(ContactsSession::DisplayName(contact.Get(), name)))
                continue;
            // Decided before the number is looked up, so a contact whose number cannot be had
            // still appears in the names-only text but is left out of the other.
            if (!withNumbers) {
                AppendEntry(built, name.get(), nullptr);
                continue;
            }
            OwnedBstr number;
            if (FAILED(ContactsSession::TextNumber(contact.Get(), number)))
                continue;
            AppendEntry(built, name.get(), number.get());
        }
    } catch (const std::bad_alloc&) {
        return E_OUTOFMEMORY;
    }
    // Covers an empty list as well as one whose contacts were all skipped.
    if (built.empty())
        return E_FAIL;
    text = CopyText(built.c_str());
    if (!text)
        return E_OUTOFMEMORY;
    return opened;
}

HRESULT RecipientRecord::SetKeyName(LPCWSTR keyName)
{
    if (!keyName || keyName[0] == 0)
        return E_FAIL;
    return StringCchCopyW(keyName_, KeyNameCapacity, keyName);
}

HRESULT RecipientRecord::EnsureKeyName()
{
    if (keyName_[0] != 0)
        return S_OK;
    const HRESULT created = CreateGuidString(keyName_, KeyNameCapacity);
    // A partly written name would otherwise pass for a finished one at the next call.
    if (FAILED(created))
        keyName_[0] = 0;
    return created;
}

HRESULT RecipientRecord::ReadContactsValue(const RegKey& key)
{
    contacts_.Clear();
    DWORD size = 0;
    // The first query has no buffer and asks only for the size; the second fetches the bytes.
    if (key.QueryBinary(ContactIdList::ValueName, nullptr, size) != ERROR_SUCCESS)
        return E_FAIL;
    // An empty list is stored as a value of length zero, so this is a success and not a missing
    // value.
    if (size == 0)
        return S_OK;
    LocalBytes bytes(reinterpret_cast<BYTE*>(LocalAlloc(LPTR, size)));
    if (!bytes)
        return E_OUTOFMEMORY;
    DWORD read = size;
    if (key.QueryBinary(ContactIdList::ValueName, bytes.get(), read) != ERROR_SUCCESS)
        return E_FAIL;
    return ContactsFromBuffer(bytes.get(), read);
}

HRESULT RecipientRecord::WriteContactsValue(RegKey& key) const
{
    BYTE* buffer = nullptr;
    DWORD bytes = 0;
    const HRESULT converted = ContactsToBuffer(&buffer, &bytes);
    // Without memory for the bytes an empty value would erase the stored
    // members: nothing is written and the save fails instead.
    if (converted == E_OUTOFMEMORY)
        return converted;
    // Both out arguments were given, so what remains is the E_FAIL of an empty list. The byte only
    // provides a valid pointer; with length zero nothing of it is stored.
    if (FAILED(converted)) {
        static const BYTE none = 0;
        RegSetValueExW(key.Handle(), ContactIdList::ValueName, 0, REG_BINARY, &none, 0);
        return S_OK;
    }
    // Takes over the LocalAlloc buffer, which is freed on return.
    const LocalBytes owned(buffer);
    RegSetValueExW(key.Handle(), ContactIdList::ValueName, 0, REG_BINARY, owned.get(), bytes);
    return S_OK;
}
