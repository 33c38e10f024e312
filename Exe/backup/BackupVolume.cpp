/*
 * Keeps backup records in a database volume mounted from a single file. Open mounts the volume,
 * creates the database for a backup and opens it; WriteRecord, CountRecords and the reading calls
 * then work on that handle until Close. Reading depends on the database's own position: Rewind
 * sets it to the start and each NextRecord moves it on. Close should be called and its result
 * checked after a backup, since the destructor discards it.
 */
#include "backup/BackupVolume.h"

#include "backup/BackupRecord.h"
#include "strsafe.h"

namespace {

// A writable array, because the database call takes a non-const name.
WCHAR DatabaseName[] = u"SMS";

// Only the password of the volume options is set.
class VolumeOptions {
public:
    VolumeOptions() = default;
    ~VolumeOptions()
    {
        // The password must not stay behind on the stack.
        volatile WCHAR* p = options.wszPassword;
        // The writes go through a volatile pointer because the compiler could otherwise drop them
        // as having no effect on an object about to vanish.
        for (std::size_t i = 0; i < CEDB_MAXPASSWORDLENGTH; ++i)
            p[i] = 0;
    }
    // A copy would put the password in a second place on the stack.
    VolumeOptions(const VolumeOptions&) = delete;
    VolumeOptions& operator=(const VolumeOptions&) = delete;

    HRESULT SetPassword(LPCWSTR password)
    {
        options.wVersion = CEVOLUMEOPTIONS_VERSION;
        options.dwFlags = CEDB_PASSWORD;
        // Null is taken as an empty password. One that does not fit with its terminator makes the
        // copy fail, and Open then returns before touching the file.
        return StringCchCopyW(options.wszPassword, CEDB_MAXPASSWORDLENGTH, password ? password : u"");
    }

    CEVOLUMEOPTIONS options{};
};

// One database, "SMS", newest record first.
CEDBASEINFOEX DatabaseInfo()
{
    CEDBASEINFOEX info{};
    info.wVersion = CEDBASEINFOEX_VERSION;
    // Matches the single entry filled in below; a further sort order needs both a higher count and
    // its own entry.
    info.wNumSortOrder = 1;
    info.dwFlags = CEDB_VALIDNAME;
    StringCchCopyW(info.szDbaseName, CEDB_MAXDBASENAMELEN, DatabaseName);
    SORTORDERSPECEX& order = info.rgSortSpecs[0];
    order.wVersion = SORTORDERSPECEX_VERSION;
    order.wNumProps = 1;
    order.rgPropID[0] = BackupProperty::Time;
    order.rgdwFlags[0] = CEDB_SORT_DESCENDING;
    return info;
}

CEPROPSPEC PropertySpec(CEPROPID id, DWORD flags)
{
    CEPROPSPEC spec{};
    spec.wVersion = CEPROPSPEC_VERSION;
    spec.propid = id;
    spec.dwFlags = flags;
    return spec;
}

}  // namespace

BackupVolume::~BackupVolume()
{
    Close();
}

HRESULT BackupVolume::Open(LPCWSTR path, BackupOperation operation, LPCWSTR password)
{
    if (!path || !*path)
        return E_FAIL;
    // An export writes a plain text file and has no volume.
    if (operation != BackupOperation::Backup && operation != BackupOperation::Restore)
        return E_INVALIDARG;
    // A second mount would overwrite volume_ and lose the first volume, so Close must come first.
    if (mounted_)
        return E_INVALIDARG;
    VolumeOptions options;
    HRESULT result = options.SetPassword(password);
    if (FAILED(result))
        return result;

    // A backup starts from an empty volume, replacing a file of that name; a restore fails if the
    // file is missing.
    const DWORD disposition = operation == BackupOperation::Backup ? CREATE_ALWAYS : OPEN_EXISTING;
    if (!CeMountDBVolEx(&volume_, const_cast<LPWSTR>(path), &options.options, disposition))
        return E_FAIL;
    // Set at once, so that when a later step of Open fails, Close or the destructor still unmounts
    // the volume.
    mounted_ = true;

    if (operation == BackupOperation::Backup) {
        CEDBASEINFOEX info = DatabaseInfo();
        // Folder and time are required because PropertiesFromMessage supplies both or fails. The
        // strings are optional, since a message may lack them.
        CEPROPSPEC properties[BackupProperty::Count] = {
            PropertySpec(BackupProperty::Folder, DB_PROP_NOTNULL),
            PropertySpec(BackupProperty::Time, DB_PROP_NOTNULL),
            PropertySpec(BackupProperty::RecipientName, 0),
            PropertySpec(BackupProperty::RecipientNumber, 0),
            PropertySpec(BackupProperty::SenderName, 0),
            PropertySpec(BackupProperty::SenderNumber, 0),
            PropertySpec(BackupProperty::Text, 0),
            PropertySpec(BackupProperty::Read, 0),
        };
        if (!CeCreateDatabaseWithProps(&volume_, &info, BackupProperty::Count, properties))
            return E_FAIL;
    }

    // A zero id makes the call find the database by name. CEDB_AUTOINCREMENT moves the position on
    // after each read; without it NextRecord would return the same record again and again.
    CEOID oid = 0;
    database_ =
        CeOpenDatabaseInSession(nullptr, &volume_, &oid, DatabaseName, nullptr, CEDB_AUTOINCREMENT, nullptr);
    if (database_ == INVALID_HANDLE_VALUE)
        return E_FAIL;
    return S_OK;
}

HRESULT BackupVolume::WriteRecord(const MessageRecord& record)
{
    if (!IsOpen())
        return E_FAIL;
    CEPROPVAL values[BackupProperty::Count];
    const HRESULT result = PropertiesFromMessage(record, values);
    if (FAILED(result))
        return result;
    // Record id 0 adds a new record rather than changing an existing one.
    if (!CeWriteRecordProps(database_, 0, BackupProperty::Count, values))
        return E_FAIL;
    return S_OK;
}

HRESULT BackupVolume::CountRecords(DWORD& count)
{
    // Cleared first, so a failed call leaves 0 and not an old number.
    count = 0;
    BY_HANDLE_DB_INFORMATION information{};
    information.wVersion = BY_HANDLE_DB_INFORMATION_VERSION;
    if (!IsOpen() || !CeGetDBInformationByHandle(database_, &information))
        return E_FAIL;
    count = information.infDatabase.dwNumRecords;
    return S_OK;
}

// S_OK means the end was reached or the action asked to stop; an action that needs to tell these
// apart, or to report an error, must keep that itself.
HRESULT BackupVolume::ReadRecords(const RecordAction& action)
{
    if (!action)
        return E_FAIL;
    // Starts at the first record even if earlier calls left the position elsewhere.
    HRESULT result = Rewind();
    if (FAILED(result))
        return result;
    RecordBuffer buffer;
    while (true) {
        bool end = false;
        result = NextRecord(buffer, end);
        if (FAILED(result) || end)
            return result;
        bool stop = false;
        // The properties belong to the buffer and are released right after the call, so the action
        // must copy what it wants to keep.
        action(buffer.Properties(), buffer.Count(), stop);
        // One record in memory at a time.
        buffer.Free();
        if (stop)
            return S_OK;
    }
}

HRESULT BackupVolume::Rewind()
{
    if (!IsOpen() || !CeSeekDatabaseEx(database_, CEDB_SEEK_BEGINNING, 0, 0, nullptr))
        return E_FAIL;
    return S_OK;
}

HRESULT BackupVolume::NextRecord(RecordBuffer& buffer, bool& end)
{
    end = false;
    // Releases the previous record, so one buffer can be passed in a loop and its old pointers end
    // here.
    buffer.Free();
    if (!IsOpen())
        return E_FAIL;
    WORD count = 0;
    // With no buffer given, the call allocates one of the right size and hands it over, to be
    // released with LocalFree. The null id list asks for all properties of the record.
    if (!CeReadRecordPropsEx(database_, CEDB_ALLOWREALLOC, &count, nullptr, &buffer.bytes_, &buffer.size_, nullptr)) {
        // Only the end of the database ends the reading: any other failure
        // (no memory for the record) would otherwise silently drop the rest.
        if (GetLastError() != ERROR_NO_MORE_ITEMS)
            return E_FAIL;
        end = true;
        return S_OK;
    }
    // Stored on success alone; after the end or a failure the count stays 0 from the Free above.
    buffer.count_ = count;
    return S_OK;
}

void BackupVolume::RecordBuffer::Free()
{
    if (bytes_)
        LocalFree(reinterpret_cast<HLOCAL>(bytes_));
    // Clearing the fields makes a second Free harmless, as happens when ReadRecords frees a record
    // and NextRecord frees again.
    bytes_ = nullptr;
    size_ = 0;
    count_ = 0;
}

HRESULT BackupVolume::Close()
{
    // The database handle is closed before the volume that holds it is unmounted.
    if (database_ != INVALID_HANDLE_VALUE)
        CloseHandle(database_);
    database_ = INVALID_HANDLE_VALUE;
    if (!mounted_)
        return S_OK;
    // Cleared before the unmount, so it is tried once. If it fails, this call returns E_FAIL but a
    // later one returns S_OK, so the first result is the one that counts.
    mounted_ = false;
    return CeUnmountDBVol(&volume_) ? S_OK : E_FAIL;
}
