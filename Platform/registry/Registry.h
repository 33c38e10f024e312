// The registry for the platform's own areas and the device tool: keys named
// by root and path, values read and written whole, no handles. Every function
// returns the registry's error code (ERROR_FILE_NOT_FOUND for a missing key
// or value, ERROR_INVALID_PARAMETER for a bad name, ERROR_REGISTRY_IO_FAILED
// when device.db fails) and never throws. Writes go through the same store as
// RegSetValueExW: one transaction each, and the change hook is told.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "windef.h"
#include "winreg.h"

#include "registry/Root.h"

namespace nimbrel::registry {

struct RegistryValue {
    DWORD type = 0;
    std::vector<std::uint8_t> data;
};

struct NamedValue {
    std::u16string name;
    RegistryValue value;
};

// A key's subkeys (in enumeration order) and values (in the order they were
// first written).
struct KeyContents {
    std::vector<std::u16string> subkeys;
    std::vector<NamedValue> values;
};

// The value's type and bytes as stored.
LONG GetValue(Root root, std::u16string_view path, std::u16string_view name, RegistryValue& value);
// Stores the bytes as given under any type, creating the key and its parents.
LONG SetValue(Root root, std::u16string_view path, std::u16string_view name, DWORD type,
    std::span<const std::uint8_t> data);

// A REG_DWORD of 4 bytes; ERROR_INVALID_DATA for any other type or size.
LONG GetDword(Root root, std::u16string_view path, std::u16string_view name, DWORD& value);
LONG SetDword(Root root, std::u16string_view path, std::u16string_view name, DWORD value);

// A REG_SZ or REG_EXPAND_SZ up to its first zero character (a missing
// terminator is tolerated, a trailing odd byte ignored); ERROR_INVALID_DATA
// for any other type.
LONG GetString(Root root, std::u16string_view path, std::u16string_view name, std::u16string& text);
// Writes the text with its terminator.
LONG SetString(Root root, std::u16string_view path, std::u16string_view name, std::u16string_view text,
    DWORD type = REG_SZ);

LONG DeleteValue(Root root, std::u16string_view path, std::u16string_view name);

// Creates the key and its parents when missing.
LONG CreateKey(Root root, std::u16string_view path);
// Deletes the key with all its subkeys; a root itself cannot be deleted
// (ERROR_ACCESS_DENIED).
LONG DeleteKey(Root root, std::u16string_view path);
LONG ListKey(Root root, std::u16string_view path, KeyContents& contents);

}  // namespace nimbrel::registry
