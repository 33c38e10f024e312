/*
 * Moves one group between its registry key and memory and runs its editor. The key name picks the
 * key: Load takes it from the caller, while Save makes sure there is one before building the path.
 * The flag modified_ links the editor to the registry, since Edit saves only when the dialog was
 * confirmed and the flag is set.
 */
#include "contacts/ContactGroup.h"

#include "app/RegKey.h"
#include "app/UtilityLibrary.h"
#include "app/framework/ModalDialog.h"
#include "contacts/GroupEditDialog.h"
#include "resources/resource.h"

namespace {

// Characters of a stored name with its terminator.
constexpr DWORD NameCapacity = ContactGroup::NameLength + 1;

}  // namespace

HRESULT ContactGroup::Load(LPCWSTR keyName)
{
    const HRESULT named = SetKeyName(keyName);
    if (FAILED(named))
        return named;
    const OwnedText path = KeyPath(GroupsPath);
    if (!path)
        return E_OUTOFMEMORY;
    RegKey key;
    if (key.Open(HKEY_CURRENT_USER, path.get(), KEY_READ) != ERROR_SUCCESS)
        return E_FAIL;

    // Room for 26 characters, so a stored name of 25 still fits with its terminator.
    WCHAR name[NameCapacity] = {};
    DWORD characters = NameCapacity;
    if (key.QueryString(nullptr, name, characters) != ERROR_SUCCESS)
        return E_FAIL;
    const HRESULT texted = SetText(name);
    if (FAILED(texted))
        return texted;

    const HRESULT members = ReadContactsValue(key);
    if (FAILED(members))
        return members;
    // Cleared last, so that filling the object from the registry does not count as a change.
    modified_ = false;
    return S_OK;
}

HRESULT ContactGroup::Edit(HWND parent)
{
    // Cleared before the dialog runs, so that only changes made in it lead to a save.
    modified_ = false;
    GroupEditDialog dialog(this);
    if (RunModalDialog(parent, IDD_GROUP_EDIT, dialog) != IDOK || !modified_)
        return E_FAIL;
    return Save();
}

HRESULT ContactGroup::Delete()
{
    return DeleteKey(GroupsPath);
}

HRESULT ContactGroup::Save()
{
    // Both name checks come before EnsureKeyName, so a refused save does not give a new group a
    // key name.
    if (!text_)
        return E_OUTOFMEMORY;
    if (text_[0] == 0)
        return E_FAIL;
    const HRESULT named = EnsureKeyName();
    if (FAILED(named))
        return named;
    const OwnedText path = KeyPath(GroupsPath);
    if (!path)
        return E_OUTOFMEMORY;
    RegKey key;
    if (key.Create(HKEY_CURRENT_USER, path.get(), nullptr, REG_OPTION_NON_VOLATILE, KEY_READ | KEY_WRITE, nullptr) !=
        ERROR_SUCCESS)
        return E_FAIL;
    key.SetString(nullptr, text_.get(), REG_SZ);
    const HRESULT members = WriteContactsValue(key);
    if (FAILED(members))
        return members;
    modified_ = false;
    return S_OK;
}

HRESULT ContactGroup::SendToGroup()
{
    if (ContactCount() == 0)
        return E_FAIL;
    OwnedText recipients;
    const HRESULT built = BuildRecipientText(recipients, true);
    if (FAILED(built))
        return built;
    return ComposeSms(recipients.get());
}
