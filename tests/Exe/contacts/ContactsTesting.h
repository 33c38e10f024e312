// What the contacts suites share: a fresh device with COM started on the
// test's thread, contacts added to the device, and raw registry access to
// the keys the records are stored in.
#pragma once

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "support/TempDevice.h"
#include "windows.h"

namespace nimbrel::test {

constexpr LPCWSTR GroupsKeyPath = u"Software\\Dovrane\\Nimbrel\\Groups\\";

// A stored value as the registry holds it.
struct RawValue {
    DWORD type = REG_NONE;
    std::vector<BYTE> bytes;
};

// Writes a value into the key below HKEY_CURRENT_USER, creating the key.
void WriteRaw(const std::u16string& keyPath, LPCWSTR name, DWORD type, const std::vector<BYTE>& bytes);
void WriteRawText(const std::u16string& keyPath, LPCWSTR name, const std::u16string& text);
// The value; nothing when the key or the value is missing.
std::optional<RawValue> ReadRaw(const std::u16string& keyPath, LPCWSTR name);
bool KeyExists(const std::u16string& keyPath);
// The names of the subkeys, in the registry's order.
std::vector<std::u16string> SubkeyNames(const std::u16string& keyPath);

// The stored bytes of a list of ids: 4 little-endian bytes each.
std::vector<BYTE> IdBytes(const std::vector<DWORD>& ids);

// A contact on the device, by its display name and mobile number; its id.
DWORD AddDeviceContact(const std::u16string& name, const std::u16string& mobile);
void RemoveDeviceContact(DWORD id);

class ContactsTesting : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    TempDevice device_;
};

}  // namespace nimbrel::test
