/*
 * Moves one scheduled text between memory and its registry key and tracks whether it has changed.
 * Load adopts the key name, then reads body, time and contacts in that order, and Save writes the
 * same three values under the same path. Edit hands the object to the dialog, which changes it in
 * place, and saves only if the modified flag was raised. Load and Save both clear that flag once
 * they succeed.
 */
#include "scheduler/ScheduledMessage.h"

#include "app/RegKey.h"
#include "app/framework/ModalDialog.h"
#include "resources/resource.h"
#include "scheduler/ScheduledMessageDialog.h"

namespace {

// 08:00 on the day after the device's local date.
DateTime DefaultSendingTime()
{
    SYSTEMTIME today{};
    GetLocalTime(&today);
    return DateTime(today.wYear, today.wMonth, today.wDay, 8, 0, 0) + DateTimeSpan(1, 0, 0, 0);
}

}  // namespace

ScheduledMessage::ScheduledMessage() : time_(DefaultSendingTime())
{
}

ScheduledMessage::~ScheduledMessage() = default;

HRESULT ScheduledMessage::Load(LPCWSTR keyName)
{
    if (const HRESULT named = SetKeyName(keyName); FAILED(named))
        return named;
    const OwnedText path = KeyPath(ParentPath);
    if (!path)
        return E_OUTOFMEMORY;
    RegKey key;
    if (key.Open(HKEY_CURRENT_USER, path.get(), KEY_READ) != ERROR_SUCCESS)
        return E_FAIL;
    if (const HRESULT read = ReadBody(key); FAILED(read))
        return read;
    if (const HRESULT read = ReadTime(key); FAILED(read))
        return read;
    // Body and time are already replaced here, so a failure below leaves a mixed object.
    // ScheduledMessageList::Reload drops such an object instead of keeping it.
    contacts_.Clear();
    if (const HRESULT read = ReadContactsValue(key); FAILED(read))
        return read;
    modified_ = false;
    return S_OK;
}

HRESULT ScheduledMessage::ReadBody(const RegKey& key)
{
    WCHAR body[MaxTextLength + 1] = {};
    DWORD characters = MaxTextLength + 1;
    if (key.QueryString(u"Body", body, characters) != ERROR_SUCCESS)
        return E_FAIL;
    return SetText(body);
}

HRESULT ScheduledMessage::ReadTime(const RegKey& key)
{
    // A shorter value fills the low bytes and leaves the others zero.
    BYTE stored[DateTime::StoredSize] = {};
    DWORD bytes = sizeof(stored);
    if (key.QueryBinary(u"Time", stored, bytes) != ERROR_SUCCESS)
        return E_FAIL;
    time_ = DateTime::FromStored(stored);
    return S_OK;
}

HRESULT ScheduledMessage::Save()
{
    // The key's path depends on the name, so a message saved for the first time must get its name
    // before KeyPath runs.
    if (const HRESULT named = EnsureKeyName(); FAILED(named))
        return named;
    const OwnedText path = KeyPath(ParentPath);
    if (!path)
        return E_OUTOFMEMORY;
    RegKey key;
    if (key.Create(HKEY_CURRENT_USER, path.get(), nullptr, 0, KEY_READ | KEY_WRITE, nullptr) != ERROR_SUCCESS)
        return E_FAIL;
    key.SetString(u"Body", text_ ? text_.get() : u"");
    BYTE stored[DateTime::StoredSize] = {};
    time_.ToStored(stored);
    RegSetValueExW(key.Handle(), u"Time", 0, REG_BINARY, stored, sizeof(stored));
    WriteContactsValue(key);
    modified_ = false;
    return S_OK;
}

HRESULT ScheduledMessage::Delete()
{
    return SUCCEEDED(DeleteKey(ParentPath)) ? S_OK : E_FAIL;
}

HRESULT ScheduledMessage::SetTime(const DateTime& time)
{
    // An equal time must leave the flag alone, or pressing OK on an untouched message would count
    // as a change and cause a save.
    if (time == time_)
        return S_FALSE;
    time_ = time;
    modified_ = true;
    return S_OK;
}

HRESULT ScheduledMessage::Edit(HWND parent)
{
    // Cleared before the dialog runs, so that a flag left by earlier changes cannot make an
    // unchanged OK look like an edit.
    modified_ = false;
    ScheduledMessageDialog dialog(this);
    if (RunModalDialog(parent, IDD_SCHEDULED_EDIT, dialog) != IDOK || !modified_)
        return E_FAIL;
    return Save();
}
