/*
 * Reads and changes keys and values named by root and path, without handles. Each operation parses
 * the path, resolves it from RootKey and hands the resulting KeyRef to the store's functions,
 * several of which share a name with the functions here and differ only in their parameters. The
 * DWORD and string helpers convert between bytes and typed values on top of GetValue and SetValue.
 * Results are built in locals and handed over last, so an error code leaves the caller's output as
 * it was.
 */
#include "registry/Registry.h"

#include <cstring>

#include "registry/ApiGuard.h"
#include "registry/KeyPath.h"
#include "registry/KeyStore.h"

namespace nimbrel::registry {
namespace {

// Never creates anything, so reading or deleting under a missing key does not bring that key into
// being.
LONG Find(Root root, std::u16string_view path, KeyRef& key)
{
    KeyPath parsed;
    if (const LONG error = KeyPath::Parse(path, parsed))
        return error;
    return FindKey(RootKey(root), parsed, key);
}

LONG FindOrCreate(Root root, std::u16string_view path, KeyRef& key)
{
    KeyPath parsed;
    if (const LONG error = KeyPath::Parse(path, parsed))
        return error;
    bool created = false;
    // The empty class name and the fixed true stand where RegCreateKeyExW passes the caller's
    // class and the handle's right. Whether the key was new is dropped.
    return CreateKey(RootKey(root), parsed, {}, true, key, created);
}

}  // namespace

LONG GetValue(Root root, std::u16string_view path, std::u16string_view name, RegistryValue& value)
{
    return Guarded([&]() -> LONG {
        if (const LONG error = CheckValueName(name))
            return error;
        KeyRef key;
        if (const LONG error = Find(root, path, key))
            return error;
        StoredValue stored;
        if (const LONG error = ReadValue(key, name, stored))
            return error;
        value.type = stored.type;
        value.data = std::move(stored.data);
        return ERROR_SUCCESS;
    });
}

LONG SetValue(Root root, std::u16string_view path, std::u16string_view name, DWORD type,
    std::span<const std::uint8_t> data)
{
    return Guarded([&]() -> LONG {
        // Checked before FindOrCreate, so that a bad value name does not leave a newly created key
        // behind.
        if (const LONG error = CheckValueName(name))
            return error;
        KeyRef key;
        if (const LONG error = FindOrCreate(root, path, key))
            return error;
        return WriteValue(key, name, type, data);
    });
}

LONG GetDword(Root root, std::u16string_view path, std::u16string_view name, DWORD& value)
{
    RegistryValue stored;
    if (const LONG error = GetValue(root, path, name, stored))
        return error;
    // The size is tested as well as the type, since a value can be stored with any byte count
    // under any type; the copy below reads exactly 4 bytes.
    if (stored.type != REG_DWORD || stored.data.size() != sizeof(DWORD))
        return ERROR_INVALID_DATA;
    std::memcpy(&value, stored.data.data(), sizeof(DWORD));
    return ERROR_SUCCESS;
}

LONG SetDword(Root root, std::u16string_view path, std::u16string_view name, DWORD value)
{
    std::uint8_t bytes[sizeof(DWORD)];
    std::memcpy(bytes, &value, sizeof(DWORD));
    return SetValue(root, path, name, REG_DWORD, bytes);
}

LONG GetString(Root root, std::u16string_view path, std::u16string_view name, std::u16string& text)
{
    return Guarded([&]() -> LONG {
        RegistryValue stored;
        if (const LONG error = GetValue(root, path, name, stored))
            return error;
        if (stored.type != REG_SZ && stored.type != REG_EXPAND_SZ)
            return ERROR_INVALID_DATA;
        // Halving rounds down, which drops an odd last byte: 7 stored bytes give 3 characters.
        std::u16string result(stored.data.size() / 2, u'\0');
        // An empty vector may hand out a null pointer, which memcpy must not be given even for
        // zero bytes.
        if (!result.empty())
            std::memcpy(result.data(), stored.data.data(), result.size() * 2);
        // Cuts at the first zero, so "ab" stored with its terminator (6 bytes, 3 characters) comes
        // back with length 2. Without any zero the whole text is kept.
        if (const auto end = result.find(u'\0'); end != std::u16string::npos)
            result.resize(end);
        text = std::move(result);
        return ERROR_SUCCESS;
    });
}

LONG SetString(Root root, std::u16string_view path, std::u16string_view name, std::u16string_view text, DWORD type)
{
    return Guarded([&]() -> LONG {
        // The buffer starts zeroed and has one character more than the text, so the terminator is
        // already in place: "ab" takes 6 bytes. The type is passed on unchecked.
        std::vector<std::uint8_t> bytes((text.size() + 1) * 2, 0);
        if (!text.empty())
            std::memcpy(bytes.data(), text.data(), text.size() * 2);
        return SetValue(root, path, name, type, bytes);
    });
}

LONG DeleteValue(Root root, std::u16string_view path, std::u16string_view name)
{
    return Guarded([&]() -> LONG {
        if (const LONG error = CheckValueName(name))
            return error;
        KeyRef key;
        if (const LONG error = Find(root, path, key))
            return error;
        return DeleteValue(key, name);
    });
}

LONG CreateKey(Root root, std::u16string_view path)
{
    return Guarded([&]() -> LONG {
        KeyRef key;
        // An existing key counts as success too, because the created flag is not passed back.
        return FindOrCreate(root, path, key);
    });
}

LONG DeleteKey(Root root, std::u16string_view path)
{
    return Guarded([&]() -> LONG {
        KeyPath parsed;
        if (const LONG error = KeyPath::Parse(path, parsed))
            return error;
        return DeleteKey(RootKey(root), parsed);
    });
}

LONG ListKey(Root root, std::u16string_view path, KeyContents& contents)
{
    return Guarded([&]() -> LONG {
        KeyRef key;
        if (const LONG error = Find(root, path, key))
            return error;
        KeyContents result;
        // Subkeys and values come from two separate calls, and contents is replaced only when both
        // have succeeded.
        if (const LONG error = ListSubkeys(key, result.subkeys))
            return error;
        std::vector<StoredValue> values;
        if (const LONG error = ListValues(key, values))
            return error;
        for (auto& value : values)
            result.values.push_back(NamedValue{std::move(value.name), RegistryValue{value.type, std::move(value.data)}});
        contents = std::move(result);
        return ERROR_SUCCESS;
    });
}

}  // namespace nimbrel::registry
