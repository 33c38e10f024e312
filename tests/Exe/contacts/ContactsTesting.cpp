/*
 * Writes and reads registry values below HKEY_CURRENT_USER directly, so that tests can plant
 * damaged records and inspect stored bytes without the code under test. Each helper opens the key
 * it needs and closes it again, and no handle is kept between calls. The device's contacts are
 * added and removed through the contact store, which hands out the ids that groups refer to. The
 * fixture starts COM before each test and ends it afterwards on the same thread.
 */
#include "ContactsTesting.h"

#include "pim/ContactStore.h"

namespace nimbrel::test {

void WriteRaw(const std::u16string& keyPath, LPCWSTR name, DWORD type, const std::vector<BYTE>& bytes)
{
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, keyPath.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key,
                  nullptr),
        0);
    // An empty vector may return a null data pointer, so a value of no bytes is written from this
    // dummy byte with a size of 0.
    static const BYTE none = 0;
    EXPECT_EQ(RegSetValueExW(key, name, 0, type, bytes.empty() ? &none : bytes.data(),
                  static_cast<DWORD>(bytes.size())),
        0);
    RegCloseKey(key);
}

void WriteRawText(const std::u16string& keyPath, LPCWSTR name, const std::u16string& text)
{
    const auto* first = reinterpret_cast<const BYTE*>(text.c_str());
    WriteRaw(keyPath, name, REG_SZ, std::vector<BYTE>(first, first + (text.size() + 1) * sizeof(WCHAR)));
}

std::optional<RawValue> ReadRaw(const std::u16string& keyPath, LPCWSTR name)
{
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, keyPath.c_str(), 0, KEY_READ, &key) != 0)
        return std::nullopt;
    RawValue value;
    DWORD size = 0;
    // The first query asks only for the size and the second fetches the bytes into a buffer of
    // that size. Failure of either gives nothing, after the key has been closed.
    LONG result = RegQueryValueExW(key, name, nullptr, &value.type, nullptr, &size);
    if (result == 0) {
        value.bytes.resize(size);
        result = RegQueryValueExW(key, name, nullptr, &value.type, value.bytes.data(), &size);
    }
    RegCloseKey(key);
    if (result != 0)
        return std::nullopt;
    return value;
}

bool KeyExists(const std::u16string& keyPath)
{
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, keyPath.c_str(), 0, KEY_READ, &key) != 0)
        return false;
    RegCloseKey(key);
    return true;
}

std::vector<std::u16string> SubkeyNames(const std::u16string& keyPath)
{
    std::vector<std::u16string> names;
    HKEY key = nullptr;
    // A missing key gives an empty list, so callers cannot tell it from a key without subkeys.
    if (RegOpenKeyExW(HKEY_CURRENT_USER, keyPath.c_str(), 0, KEY_READ, &key) != 0)
        return names;
    for (DWORD index = 0;; ++index) {
        WCHAR name[256] = {};
        // Set anew on each pass, because the call replaces the buffer size with the length of the
        // name it found.
        DWORD length = ARRAYSIZE(name);
        if (RegEnumKeyExW(key, index, name, &length, nullptr, nullptr, nullptr, nullptr) != 0)
            break;
        names.emplace_back(name);
    }
    RegCloseKey(key);
    return names;
}

std::vector<BYTE> IdBytes(const std::vector<DWORD>& ids)
{
    std::vector<BYTE> bytes;
    for (const DWORD id : ids) {
        // Shifting puts the lowest byte first whatever the machine's own byte order: 291 becomes
        // 23 01 00 00.
        for (int b = 0; b < 4; ++b)
            bytes.push_back(static_cast<BYTE>(id >> (8 * b)));
    }
    return bytes;
}

DWORD AddDeviceContact(const std::u16string& name, const std::u16string& mobile)
{
    return pim::AddContact({0, name, mobile, u"", u""});
}

void RemoveDeviceContact(DWORD id)
{
    EXPECT_TRUE(pim::RemoveContact(id));
}

void ContactsTesting::SetUp()
{
    // SUCCEEDED also accepts S_FALSE, which means that COM was already started on this thread and
    // still has to be balanced by CoUninitialize.
    ASSERT_TRUE(SUCCEEDED(CoInitializeEx(nullptr, COINIT_MULTITHREADED)));
}

void ContactsTesting::TearDown()
{
    CoUninitialize();
}

}  // namespace nimbrel::test
