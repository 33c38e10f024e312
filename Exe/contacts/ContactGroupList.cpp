/*
 * Builds the in-memory list of groups from the registry and makes the sample groups. Reload
 * enumerates the subkeys and lets each ContactGroup load itself, keeping those that succeed.
 * CreateSampleGroups goes the other way: it saves new groups through ContactGroup and leaves it to
 * the caller's refresh to show them.
 */
#include "contacts/ContactGroupList.h"

#include <new>

#include "app/AppGlobals.h"
#include "app/RegKey.h"
#include "app/ResourceString.h"
#include "app/framework/WaitCursor.h"
#include "resources/resource.h"

namespace {

constexpr UINT SampleGroupNames[] = {IDS_SAMPLE_GROUP1, IDS_SAMPLE_GROUP2, IDS_SAMPLE_GROUP3};

}  // namespace

ContactGroupList::~ContactGroupList() = default;

HRESULT ContactGroupList::Reload()
{
    groups_.clear();
    RegKey key;
    if (key.Open(HKEY_CURRENT_USER, ContactGroup::GroupsPath, KEY_READ | KEY_WRITE) != ERROR_SUCCESS)
        return S_OK;
    for (DWORD index = 0;; ++index) {
        WCHAR name[RecipientRecord::KeyNameCapacity] = {};
        // Set again on each pass, because RegEnumKeyExW takes the buffer size in it and overwrites
        // it with the length of the name found.
        DWORD length = RecipientRecord::KeyNameCapacity;
        const LONG enumerated = RegEnumKeyExW(key.Handle(), index, name, &length, nullptr, nullptr, nullptr, nullptr);
        if (enumerated == ERROR_NO_MORE_ITEMS)
            break;
        // A key name too long for a group, for one.
        if (enumerated != ERROR_SUCCESS)
            continue;
        std::unique_ptr<ContactGroup> group(new (std::nothrow) ContactGroup);
        if (!group || FAILED(group->Load(name)))
            continue;
        try {
            groups_.push_back(std::move(group));
        } catch (const std::bad_alloc&) {
            // The group is left out like one that does not load.
        }
    }
    return S_OK;
}

HRESULT CreateSampleGroups(const std::function<HRESULT()>& refresh)
{
    const WaitCursor waiting;
    Settings& settings = App.MainWindow.Settings;
    if (settings.SampleGrp)
        return E_FAIL;
    for (const UINT nameId : SampleGroupNames) {
        // A new object on each pass has no key name yet, so every sample is stored under a key of
        // its own.
        ContactGroup group;
        group.SetText(ResourceString(nameId));
        const HRESULT saved = group.Save();
        if (FAILED(saved))
            return saved;
    }
    // Without a refresh function the step counts as successful, and SampleGrp is set once the
    // saves are done.
    const HRESULT refreshed = refresh ? refresh() : S_OK;
    if (SUCCEEDED(refreshed))
        settings.SampleGrp = TRUE;
    return refreshed;
}
