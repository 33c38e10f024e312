// The recipients of a stored record: contact object ids as the device's
// contacts application gives them, in the order they were added. No id is 0
// and none occurs twice; names and numbers are looked up when needed, never
// copied.
//
// Stored as the REG_BINARY value "Contacts" of the record's key: each id as
// 4 bytes, little-endian, in list order; an empty list is a value of length
// zero (not a missing value).
#pragma once

#include <cstddef>
#include <vector>

#include "windows.h"

class ContactIdList {
public:
    // The name of the registry value that holds a list.
    static constexpr LPCWSTR ValueName = u"Contacts";
    // Bytes of one stored id.
    static constexpr DWORD IdBytes = 4;

    // S_OK when the id was appended, S_FALSE when it was there already (the
    // list is unchanged), E_FAIL for 0, E_OUTOFMEMORY when it cannot grow.
    HRESULT Add(DWORD id);
    // Removes the id; E_FAIL for 0 and for an id not in the list.
    HRESULT Remove(DWORD id);
    void Clear() { ids_.clear(); }

    bool Contains(DWORD id) const;
    std::size_t Count() const { return ids_.size(); }
    // The id at that position; 0 past the end.
    DWORD At(std::size_t index) const { return index < ids_.size() ? ids_[index] : 0; }

private:
    std::vector<DWORD> ids_;
};
