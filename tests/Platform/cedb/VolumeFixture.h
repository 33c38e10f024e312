// Shared pieces of the database volume suites: a fresh device with cheap key
// derivation (the suites mount hundreds of volumes; the default cost is
// exercised where it matters), the message database the backup uses, and
// reading back every record of a database.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <variant>
#include <vector>

#include "support/TempDevice.h"
#include "windbase.h"

namespace nimbrel::test {

// The backup's properties: folder, time, recipient name and number, sender
// name and number, text, read flag.
inline constexpr CEPROPID PropFolder = MAKELONG(CEVT_I4, 1);
inline constexpr CEPROPID PropTime = MAKELONG(CEVT_FILETIME, 2);
inline constexpr CEPROPID PropRecipientName = MAKELONG(CEVT_LPWSTR, 3);
inline constexpr CEPROPID PropRecipientNumber = MAKELONG(CEVT_LPWSTR, 4);
inline constexpr CEPROPID PropSenderName = MAKELONG(CEVT_LPWSTR, 5);
inline constexpr CEPROPID PropSenderNumber = MAKELONG(CEVT_LPWSTR, 6);
inline constexpr CEPROPID PropText = MAKELONG(CEVT_LPWSTR, 7);
inline constexpr CEPROPID PropRead = MAKELONG(CEVT_BOOL, 8);

// A value read back: numbers as 64 bits, strings and blobs as their bytes.
struct ReadValue {
    CEPROPID propid = 0;
    WORD flags = 0;
    std::variant<std::int64_t, std::uint64_t, double, std::u16string, std::vector<BYTE>> value;
    bool operator==(const ReadValue&) const = default;
};

struct ReadRecord {
    CEOID oid = 0;
    std::vector<ReadValue> values;
    const ReadValue* Find(CEPROPID propid) const;
};

ReadValue ValueOf(const CEPROPVAL& value);

class VolumeTest : public ::testing::Test {
protected:
    VolumeTest();
    ~VolumeTest() override;

    // The host file of a device path.
    std::filesystem::path HostPath(const std::u16string& devicePath) const;

    // Mounts with the password (none when null); the result of the mount.
    BOOL Mount(const std::u16string& path, const char16_t* password, DWORD disposition, CEGUID& guid);
    // Mounts and expects success.
    CEGUID MustMount(const std::u16string& path, const char16_t* password, DWORD disposition);

    // A database with the given properties and sort orders.
    CEOID CreateDatabase(CEGUID& guid, const std::u16string& name, const std::vector<CEPROPSPEC>& properties,
                         const std::vector<SORTORDERSPECEX>& sortOrders);
    // The backup's "SMS" database, created exactly as the backup creates it.
    CEOID CreateMessageDatabase(CEGUID& guid);
    HANDLE Open(CEGUID& guid, const std::u16string& name, SORTORDERSPECEX* sort = nullptr);

    // Every record from the first, each read with CEDB_ALLOWREALLOC into one
    // growing LocalAlloc buffer.
    std::vector<ReadRecord> ReadAll(HANDLE database);

    TempDevice device;
};

CEPROPSPEC PropertySpec(CEPROPID propid, DWORD flags = 0);
SORTORDERSPECEX SortSpec(std::initializer_list<std::pair<CEPROPID, DWORD>> keys);
FILETIME FileTime(std::uint64_t value);

// The values of one backup record.
std::vector<CEPROPVAL> MessageValues(LONG folder, std::uint64_t time, std::u16string& text, BOOL read);

}  // namespace nimbrel::test
