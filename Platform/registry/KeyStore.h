// The registry's keys and values in device.db. Every key is a row with its
// parent, so a key is found name by name from its root; values belong to one
// key. Names are kept in the case they were created with and found by their
// case-folded form. Each change is one transaction, so a change is either
// wholly on disk or not at all, and two processes writing at once lose
// nothing. Subkeys enumerate in the order of their folded names, values in
// the order they were first written.
//
// These functions return the registry's error codes for what a caller can
// cause (a missing key, ERROR_KEY_DELETED for a key that is gone) and throw
// DeviceError when device.db itself fails; the API functions turn that into
// an error code.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "windef.h"

#include "registry/KeyPath.h"
#include "registry/Root.h"

namespace nimbrel::registry {

using KeyId = std::int64_t;

// A key found in the store: its row and, for the change hook, its root and
// its path below the root in stored case.
struct KeyRef {
    Root root = Root::CurrentUser;
    KeyId id = 0;
    std::u16string path;
};

struct StoredValue {
    std::u16string name;
    DWORD type = 0;
    std::vector<std::uint8_t> data;
};

struct SubkeyEntry {
    std::u16string name;
    std::u16string className;
    std::int64_t writtenMicros = 0;
};

struct KeyInfo {
    std::u16string className;
    DWORD subkeys = 0;
    DWORD maxSubkeyLength = 0;
    DWORD maxClassLength = 0;
    DWORD values = 0;
    DWORD maxValueNameLength = 0;
    DWORD maxValueSize = 0;
    std::int64_t writtenMicros = 0;
};

KeyRef RootKey(Root root);

// The key at path below base (base itself for an empty path).
LONG FindKey(const KeyRef& base, const KeyPath& path, KeyRef& found);

// Finds or creates the key at path below base; the last key created gets the
// class. mayCreate false refuses to create anything (ERROR_ACCESS_DENIED).
LONG CreateKey(const KeyRef& base, const KeyPath& path, std::u16string_view className, bool mayCreate,
    KeyRef& result, bool& created);

// Deletes the key at path below base (base itself for an empty path) with all
// its subkeys and values. A root cannot be deleted (ERROR_ACCESS_DENIED).
LONG DeleteKey(const KeyRef& base, const KeyPath& path);

LONG ReadValue(const KeyRef& key, std::u16string_view name, StoredValue& value);
// Stores the bytes exactly as given, then tells the observers.
LONG WriteValue(const KeyRef& key, std::u16string_view name, DWORD type, std::span<const std::uint8_t> data);
LONG DeleteValue(const KeyRef& key, std::u16string_view name);

// The subkey or value at an index of the enumeration; ERROR_NO_MORE_ITEMS
// past the end.
LONG SubkeyAt(const KeyRef& key, DWORD index, SubkeyEntry& entry);
LONG ValueAt(const KeyRef& key, DWORD index, StoredValue& value);

LONG QueryKeyInfo(const KeyRef& key, KeyInfo& info);
LONG ListSubkeys(const KeyRef& key, std::vector<std::u16string>& names);
LONG ListValues(const KeyRef& key, std::vector<StoredValue>& values);

// Moves committed changes from the write-ahead log into device.db itself.
void FlushStore();

}  // namespace nimbrel::registry
