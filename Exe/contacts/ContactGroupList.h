// All stored contact groups, loaded afresh from the registry by every Reload,
// in the order the registry enumerates their keys (the group list dialog's
// control sorts them by name). The list owns its groups.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <vector>

#include "contacts/ContactGroup.h"
#include "windows.h"

class ContactGroupList {
public:
    ContactGroupList() = default;
    virtual ~ContactGroupList();
    ContactGroupList(const ContactGroupList&) = delete;
    ContactGroupList& operator=(const ContactGroupList&) = delete;

    // Drops the groups held and loads every stored one. Keys that do not
    // load as a group (no "Contacts" value, no name or a longer one than 25
    // characters, a key name of 39 characters or more) are left out and
    // stay in the registry. Always S_OK; no Groups key means no groups.
    virtual HRESULT Reload();

    std::size_t Count() const { return groups_.size(); }
    // The group at that position; null past the end.
    ContactGroup* At(std::size_t index) const { return index < groups_.size() ? groups_[index].get() : nullptr; }

private:
    std::vector<std::unique_ptr<ContactGroup>> groups_;
};

// Stores the three sample groups (strings 277, 278 and 279, without members)
// once: E_FAIL when the setting SampleGrp says they were made before;
// otherwise the first failing save ends it with its error, the groups saved
// before it staying. When all three are saved, `refresh` fills the caller's
// list again, and when that succeeds SampleGrp is set (it reaches the
// registry with the settings at the end of the run). The result of the
// refresh is the result.
HRESULT CreateSampleGroups(const std::function<HRESULT()>& refresh);
