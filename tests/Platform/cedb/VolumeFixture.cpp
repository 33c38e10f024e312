/*
 * Wraps the database volume calls so that a test can mount a volume, create and open a database
 * and read it back as plain values. The GUID filled in by the mount is what creating and opening
 * work on, and the handle from the open is what ReadAll walks. Closing the handle and unmounting
 * are left to the test, handle first. Helpers that expect success record a failure without ending
 * the test, so the caller still gets the result and goes on with it.
 */
#include "VolumeFixture.h"

#include <cstring>

#include <sodium.h>

#include "cedb/KeyDerivation.h"
#include "device/DeviceDirectory.h"
#include "kernel/Unicode.h"

namespace nimbrel::test {

// Returns the first match, or null when the record has no such property. The pointer goes into
// values and is good only while that vector is left unchanged.
const ReadValue* ReadRecord::Find(CEPROPID propid) const
{
    for (const auto& value : values) {
        if (value.propid == propid)
            return &value;
    }
    return nullptr;
}

ReadValue ValueOf(const CEPROPVAL& value)
{
    ReadValue out;
    out.propid = value.propid;
    out.flags = value.wFlags;
    // The value of an absent property is not looked at. The variant keeps its default, a signed 0,
    // so only the flag tells this apart from a stored 0.
    if (value.wFlags & CEDB_PROPNOTFOUND)
        return out;
    switch (TypeFromPropID(value.propid)) {
    case CEVT_I2:
        out.value = std::int64_t{value.val.iVal};
        break;
    case CEVT_UI2:
        out.value = std::uint64_t{value.val.uiVal};
        break;
    case CEVT_I4:
        out.value = std::int64_t{value.val.lVal};
        break;
    case CEVT_UI4:
        out.value = std::uint64_t{value.val.ulVal};
        break;
    case CEVT_BOOL:
        out.value = std::int64_t{value.val.boolVal};
        break;
    case CEVT_R8:
        out.value = value.val.dblVal;
        break;
    case CEVT_FILETIME:
        // The high half is widened before the shift, as shifting a 32-bit number by 32 is
        // undefined. High 1 and low 2 give 4294967298.
        out.value = (std::uint64_t{value.val.filetime.dwHighDateTime} << 32) | value.val.filetime.dwLowDateTime;
        break;
    case CEVT_LPWSTR:
        // Strings and blobs are copied out because ReadAll reuses the buffer they point into for
        // its next record.
        out.value = std::u16string(value.val.lpwstr);
        break;
    case CEVT_BLOB:
        out.value = std::vector<BYTE>(value.val.blob.lpb, value.val.blob.lpb + value.val.blob.dwCount);
        break;
    }
    return out;
}

VolumeTest::VolumeTest()
{
    cedb::SetKeyDerivationCost({crypto_pwhash_OPSLIMIT_MIN, crypto_pwhash_MEMLIMIT_MIN});
    device::EnsureLayout();
}

VolumeTest::~VolumeTest()
{
    cedb::ResetKeyDerivationCost();
}

// Splits the device path at backslashes and appends the parts to the device's root. In
// "\sorted.vol" the leading backslash ends an empty part, which is skipped, and "sorted.vol" is
// added at the end.
std::filesystem::path VolumeTest::HostPath(const std::u16string& devicePath) const
{
    std::filesystem::path path = device.FileSystem();
    std::string part;
    for (char c : kernel::ToUtf8(devicePath)) {
        // Looking at single bytes works on UTF-8, where no byte of a multi-byte character equals a
        // backslash.
        if (c != '\\') {
            part += c;
            continue;
        }
        if (!part.empty())
            path /= part;
        part.clear();
    }
    return part.empty() ? path : path / part;
}

BOOL VolumeTest::Mount(const std::u16string& path, const char16_t* password, DWORD disposition, CEGUID& guid)
{
    CEVOLUMEOPTIONS options{};
    options.wVersion = CEVOLUMEOPTIONS_VERSION;
    if (password) {
        // Copies no terminator; the zeroed options supply it. The password must therefore be
        // shorter than wszPassword.
        std::char_traits<char16_t>::copy(options.wszPassword, password, std::char_traits<char16_t>::length(password));
        options.dwFlags = CEDB_PASSWORD;
    }
    std::u16string copy = path;
    return CeMountDBVolEx(&guid, copy.data(), &options, disposition);
}

CEGUID VolumeTest::MustMount(const std::u16string& path, const char16_t* password, DWORD disposition)
{
    CEGUID guid{};
    EXPECT_TRUE(Mount(path, password, disposition, guid)) << "error " << GetLastError();
    return guid;
}

CEPROPSPEC PropertySpec(CEPROPID propid, DWORD flags)
{
    CEPROPSPEC spec{};
    spec.wVersion = CEPROPSPEC_VERSION;
    spec.propid = propid;
    spec.dwFlags = flags;
    return spec;
}

// wNumProps serves as the write index and ends up as the count. Keys compare in the order listed,
// and the list must fit the arrays of the structure.
SORTORDERSPECEX SortSpec(std::initializer_list<std::pair<CEPROPID, DWORD>> keys)
{
    SORTORDERSPECEX spec{};
    spec.wVersion = SORTORDERSPECEX_VERSION;
    for (const auto& [propid, flags] : keys) {
        spec.rgPropID[spec.wNumProps] = propid;
        spec.rgdwFlags[spec.wNumProps] = flags;
        ++spec.wNumProps;
    }
    return spec;
}

FILETIME FileTime(std::uint64_t value)
{
    return {static_cast<DWORD>(value), static_cast<DWORD>(value >> 32)};
}

CEOID VolumeTest::CreateDatabase(CEGUID& guid, const std::u16string& name, const std::vector<CEPROPSPEC>& properties,
                                 const std::vector<SORTORDERSPECEX>& sortOrders)
{
    CEDBASEINFOEX info{};
    info.wVersion = CEDBASEINFOEX_VERSION;
    info.wNumSortOrder = static_cast<WORD>(sortOrders.size());
    info.dwFlags = CEDB_VALIDNAME;
    // As with the password, the terminator comes from the zeroed structure, so the name must be
    // shorter than szDbaseName.
    std::char_traits<char16_t>::copy(info.szDbaseName, name.c_str(), name.size());
    for (std::size_t i = 0; i < sortOrders.size(); ++i)
        info.rgSortSpecs[i] = sortOrders[i];
    std::vector<CEPROPSPEC> copy = properties;
    const CEOID oid = CeCreateDatabaseWithProps(&guid, &info, static_cast<DWORD>(copy.size()), copy.data());
    EXPECT_NE(oid, 0u) << "error " << GetLastError();
    return oid;
}

CEOID VolumeTest::CreateMessageDatabase(CEGUID& guid)
{
    return CreateDatabase(guid, u"SMS",
                          {PropertySpec(PropFolder, DB_PROP_NOTNULL), PropertySpec(PropTime, DB_PROP_NOTNULL),
                           PropertySpec(PropRecipientName), PropertySpec(PropRecipientNumber),
                           PropertySpec(PropSenderName), PropertySpec(PropSenderNumber), PropertySpec(PropText),
                           PropertySpec(PropRead)},
                          {SortSpec({{PropTime, CEDB_SORT_DESCENDING}})});
}

HANDLE VolumeTest::Open(CEGUID& guid, const std::u16string& name, SORTORDERSPECEX* sort)
{
    CEOID oid = 0;
    std::u16string copy = name;
    // CEDB_AUTOINCREMENT moves on to the next record after each read; ReadAll depends on it to get
    // through its loop. A null sort selects the database's first order.
    const HANDLE database = CeOpenDatabaseInSession(nullptr, &guid, &oid, copy.data(), sort, CEDB_AUTOINCREMENT,
                                                    nullptr);
    EXPECT_NE(database, INVALID_HANDLE_VALUE) << "error " << GetLastError();
    return database;
}

std::vector<ReadRecord> VolumeTest::ReadAll(HANDLE database)
{
    std::vector<ReadRecord> records;
    // The seek returns 0 on an empty database too, so the error code separates that case from a
    // real failure. Nothing is allocated yet, so returning here leaks nothing.
    if (CeSeekDatabaseEx(database, CEDB_SEEK_BEGINNING, 0, 0, nullptr) == 0) {
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NO_MORE_ITEMS));
        return records;
    }
    LPBYTE buffer = nullptr;
    DWORD size = 0;
    while (true) {
        WORD count = 0;
        // A null property list asks for all properties. The call may allocate or grow the buffer
        // and updates the pointer and size, which are kept from one record to the next.
        const CEOID oid = CeReadRecordPropsEx(database, CEDB_ALLOWREALLOC, &count, nullptr, &buffer, &size, nullptr);
        if (oid == 0) {
            EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NO_MORE_ITEMS));
            break;
        }
        ReadRecord record;
        record.oid = oid;
        const auto* values = reinterpret_cast<const CEPROPVAL*>(buffer);
        for (WORD i = 0; i < count; ++i)
            record.values.push_back(ValueOf(values[i]));
        records.push_back(std::move(record));
    }
    LocalFree(reinterpret_cast<HLOCAL>(buffer));
    return records;
}

// The returned values point into text, so the caller must keep it alive and unresized until they
// have been written or encoded.
std::vector<CEPROPVAL> MessageValues(LONG folder, std::uint64_t time, std::u16string& text, BOOL read)
{
    std::vector<CEPROPVAL> values(8);
    const CEPROPID ids[] = {PropFolder,     PropTime,         PropRecipientName, PropRecipientNumber,
                            PropSenderName, PropSenderNumber, PropText,          PropRead};
    for (std::size_t i = 0; i < values.size(); ++i)
        values[i].propid = ids[i];
    values[0].val.lVal = folder;
    values[1].val.filetime = FileTime(time);
    // Static, because the returned values still point at these arrays after the function ends.
    static char16_t recipient[] = u"Ann Example";
    static char16_t number[] = u"+15550100";
    static char16_t sender[] = u"Bob \"B\" Example";
    static char16_t senderNumber[] = u"+15550199";
    values[2].val.lpwstr = recipient;
    values[3].val.lpwstr = number;
    values[4].val.lpwstr = sender;
    values[5].val.lpwstr = senderNumber;
    values[6].val.lpwstr = text.data();
    values[7].val.boolVal = read;
    return values;
}

}  // namespace nimbrel::test
