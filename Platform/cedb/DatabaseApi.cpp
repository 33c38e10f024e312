// The embedded database functions of windbase.h.
#include "windbase.h"

#include <array>
#include <limits>
#include <mutex>
#include <system_error>

#include "cedb/ApiGuard.h"
#include "cedb/DatabaseHandle.h"
#include "cedb/ReadableVolume.h"
#include "cedb/RecordBuffer.h"
#include "cedb/SecretKey.h"
#include "cedb/VolumeTable.h"
#include "cedb/WritableVolume.h"
#include "kernel/HostFiles.h"

using namespace nimbrel;
using namespace nimbrel::cedb;

namespace {

// Stands for "no object" both ways: as an argument it means that no id was given, and as a result
// it means failure, with the reason in the last error.
constexpr CEOID NoOid = 0;

// The password as the key derivation takes it: its UTF-16LE code units.
struct PasswordBytes {
    // Two bytes for each unit that ReadPassword can accept, so its loop cannot run past the array.
    Wiped<std::array<std::uint8_t, 2 * CEDB_MAXPASSWORDLENGTH>> bytes;
    std::size_t size = 0;

    // Covers only the bytes written so far and points into this object, which must outlive the
    // span.
    std::span<const std::uint8_t> Span() const { return std::span(bytes->data(), size); }
};

// Succeeds with size 0 when there are no options or the CEDB_PASSWORD flag is not set. A wrong
// version is refused even without the flag, before other fields are relied on. "Ab" gives the
// bytes 41 00 62 00 and size 4; the terminator is not included.
DWORD ReadPassword(const CEVOLUMEOPTIONS* options, PasswordBytes& password)
{
    password.size = 0;
    if (!options)
        return ERROR_SUCCESS;
    if (options->wVersion != CEVOLUMEOPTIONS_VERSION)
        return ERROR_INVALID_PARAMETER;
    if (!(options->dwFlags & CEDB_PASSWORD))
        return ERROR_SUCCESS;
    for (std::size_t i = 0; i < CEDB_MAXPASSWORDLENGTH; ++i) {
        const char16_t unit = options->wszPassword[i];
        if (unit == u'\0')
            return ERROR_SUCCESS;
        (*password.bytes)[password.size++] = static_cast<std::uint8_t>(unit);
        (*password.bytes)[password.size++] = static_cast<std::uint8_t>(unit >> 8);
    }
    // No terminator within the field.
    return ERROR_INVALID_PARAMETER;
}

// Chooses between mounting a file for reading and creating one for writing. OPEN_ALWAYS does
// either, depending on whether the file exists, so the volume it yields may support reading or
// writing but the caller learns which only from later calls.
DWORD MountVolume(const std::filesystem::path& path, DWORD disposition, const PasswordBytes& password,
                  std::shared_ptr<Volume>& volume)
{
    std::error_code error;
    // The overload with an error code does not throw; a path that cannot be examined counts as not
    // existing.
    const bool exists = std::filesystem::exists(path, error);
    switch (disposition) {
    case CREATE_NEW:
        if (exists)
            return ERROR_FILE_EXISTS;
        return WritableVolume::Create(path, password.Span(), volume);
    case CREATE_ALWAYS:
        return WritableVolume::Create(path, password.Span(), volume);
    // Existence is not tested here: a missing file is left for Mount to report.
    case OPEN_EXISTING:
        return ReadableVolume::Mount(path, password.Span(), volume);
    case OPEN_ALWAYS:
        if (exists)
            return ReadableVolume::Mount(path, password.Span(), volume);
        return WritableVolume::Create(path, password.Span(), volume);
    default:
        return ERROR_INVALID_PARAMETER;
    }
}

// The open database behind a handle, with its volume locked and mounted.
class OpenDatabase {
public:
    // Locks the volume for the lifetime of this object, so a function that holds one on its stack
    // runs its whole body under the lock. An unknown handle leaves handle_ null and takes no lock;
    // Status must therefore succeed before the object is dereferenced.
    explicit OpenDatabase(HANDLE handle) : handle_(kernel::LookupHandleAs<DatabaseHandle>(handle))
    {
        if (handle_)
            lock_ = std::unique_lock(handle_->GetVolume().Lock());
    }

    // ERROR_INVALID_HANDLE for a handle that is not an open database of a
    // mounted volume.
    DWORD Status() const
    {
        // Read under the lock that CeUnmountDBVol also takes, so the volume cannot be unmounted by
        // it between this check and the work that follows.
        return handle_ && handle_->GetVolume().Mounted() ? ERROR_SUCCESS : ERROR_INVALID_HANDLE;
    }
    DatabaseHandle& operator*() { return *handle_; }
    DatabaseHandle* operator->() { return handle_.get(); }

private:
    // Declared before lock_ and so destroyed after it: the mutex is released while the handle is
    // still held.
    std::shared_ptr<DatabaseHandle> handle_;
    std::unique_lock<std::mutex> lock_;
};

// Moves the cursor to an index and returns the id of the record there. The target is 64-bit and
// signed so that positions before the start or past the end arrive unwrapped and can be refused;
// with no records, no target passes.
CEOID SeekTo(RecordCursor& cursor, std::int64_t target, LPDWORD index)
{
    if (target < 0 || target >= cursor.Count())
        return Fail(ERROR_NO_MORE_ITEMS, NoOid);
    const Record* record = nullptr;
    DWORD error = cursor.MoveTo(static_cast<DWORD>(target));
    if (!error)
        error = cursor.Current(record);
    if (error)
        return Fail(error, NoOid);
    // The caller's index is written only once the record has been read.
    if (index)
        *index = static_cast<DWORD>(target);
    return record->Oid();
}

// The index of the record with an object id, by reading from the start.
DWORD FindRecord(RecordCursor& cursor, CEOID oid, std::int64_t& target)
{
    // Remembered so that a search without a match can put the cursor back where it was.
    const DWORD from = cursor.Index();
    if (const DWORD error = cursor.MoveTo(0))
        return error;
    for (DWORD i = 0; i < cursor.Count(); ++i) {
        const Record* record = nullptr;
        if (const DWORD error = cursor.Current(record))
            return error;
        if (record->Oid() == oid) {
            // The cursor already stands on the match; the caller passes the index on to SeekTo,
            // which reads the record again.
            target = i;
            return ERROR_SUCCESS;
        }
        cursor.Advance();
    }
    cursor.MoveTo(from);
    return ERROR_NOT_FOUND;
}

}  // namespace

// Checks the arguments, then resolves the path, mounts or creates the volume, and registers it
// last, so the caller receives a GUID only for a volume that was opened.
BOOL WINAPI CeMountDBVolEx(PCEGUID pGuid, LPWSTR lpszVol, CEVOLUMEOPTIONS* pOptions, DWORD dwFlags)
{
    return Guarded<BOOL>(FALSE, [&]() -> BOOL {
        if (!pGuid || !lpszVol)
            return Fail(ERROR_INVALID_PARAMETER, FALSE);
        // Done before the remaining checks, so a failure after this point leaves the caller with
        // an invalid GUID and not an old one.
        CREATE_INVALIDGUID(pGuid);
        // The four accepted dispositions are consecutive, CREATE_NEW (1) to OPEN_ALWAYS (4), so a
        // range test is enough; TRUNCATE_EXISTING (5) is refused.
        if (dwFlags < CREATE_NEW || dwFlags > OPEN_ALWAYS)
            return Fail(ERROR_INVALID_PARAMETER, FALSE);
        PasswordBytes password;
        if (const DWORD error = ReadPassword(pOptions, password))
            return Fail(error, FALSE);
        std::filesystem::path path;
        if (const DWORD error = kernel::HostPathOf(lpszVol, path))
            return Fail(error, FALSE);
        std::shared_ptr<Volume> volume;
        if (const DWORD error = MountVolume(path, dwFlags, password, volume))
            return Fail(error, FALSE);
        *pGuid = RegisterVolume(std::move(volume));
        return TRUE;
    });
}

BOOL WINAPI CeUnmountDBVol(PCEGUID pGuid)
{
    return Guarded<BOOL>(FALSE, [&]() -> BOOL {
        if (!pGuid)
            return Fail(ERROR_INVALID_PARAMETER, FALSE);
        // Taken out of the table before the lock is awaited, so new calls stop finding the volume
        // by its GUID while calls already running on it finish.
        const std::shared_ptr<Volume> volume = RemoveVolume(*pGuid);
        if (!volume)
            return Fail(ERROR_INVALID_PARAMETER, FALSE);
        // Declared after the shared pointer and so released first, while the mutex still exists.
        std::lock_guard lock(volume->Lock());
        if (const DWORD error = volume->Unmount())
            return Fail(error, FALSE);
        return TRUE;
    });
}

CEOID WINAPI CeCreateDatabaseWithProps(PCEGUID pGuid, CEDBASEINFOEX* pInfo, DWORD cProps, CEPROPSPEC* prgProps)
{
    return Guarded<CEOID>(NoOid, [&]() -> CEOID {
        if (!pGuid || !pInfo)
            return Fail(ERROR_INVALID_PARAMETER, NoOid);
        const std::shared_ptr<Volume> volume = FindVolume(*pGuid);
        if (!volume)
            return Fail(ERROR_INVALID_PARAMETER, NoOid);
        // Built before the lock is taken, since it needs only the caller's data; bad input never
        // holds up other calls on the volume.
        DatabaseDefinition definition;
        if (const DWORD error = DefinitionFromInfo(*pInfo, cProps, prgProps, definition))
            return Fail(error, NoOid);
        std::lock_guard lock(volume->Lock());
        // Another thread may have unmounted the volume between FindVolume and the lock, so finding
        // it is not enough.
        if (!volume->Mounted())
            return Fail(ERROR_INVALID_PARAMETER, NoOid);
        CEOID oid = NoOid;
        if (const DWORD error = volume->CreateDatabase(std::move(definition), oid))
            return Fail(error, NoOid);
        return oid;
    });
}

// Finds the database by id or name, opens a cursor in the wanted sort order and wraps both in a
// handle. The volume is locked from the lookup of the database until the handle is inserted.
HANDLE WINAPI CeOpenDatabaseInSession(HANDLE hSession, PCEGUID pGuid, PCEOID poid, LPWSTR lpszName,
                                      SORTORDERSPECEX* pSort, DWORD dwFlags, CENOTIFYREQUEST* pRequest)
{
    return Guarded<HANDLE>(INVALID_HANDLE_VALUE, [&]() -> HANDLE {
        // This platform keeps no sessions, so any session handle is unknown.
        if (hSession)
            return Fail(ERROR_INVALID_HANDLE, INVALID_HANDLE_VALUE);
        if (pRequest)
            return Fail(ERROR_NOT_SUPPORTED, INVALID_HANDLE_VALUE);
        // CEDB_AUTOINCREMENT is the only flag accepted; another bit fails the call and is not
        // ignored.
        if (!pGuid || (dwFlags & ~CEDB_AUTOINCREMENT))
            return Fail(ERROR_INVALID_PARAMETER, INVALID_HANDLE_VALUE);
        // A nonzero id wins and the name is then ignored. A null poid or an id of 0 means a search
        // by name, which must not be empty.
        const CEOID oid = poid ? *poid : NoOid;
        if (!oid && (!lpszName || !*lpszName))
            return Fail(ERROR_INVALID_PARAMETER, INVALID_HANDLE_VALUE);
        const std::shared_ptr<Volume> volume = FindVolume(*pGuid);
        if (!volume)
            return Fail(ERROR_INVALID_PARAMETER, INVALID_HANDLE_VALUE);
        std::lock_guard lock(volume->Lock());
        if (!volume->Mounted())
            return Fail(ERROR_INVALID_PARAMETER, INVALID_HANDLE_VALUE);
        // The name is turned into a view only for a search by name, because with an id it may be
        // null.
        const auto database = volume->FindDatabase(oid, oid ? std::u16string_view() : std::u16string_view(lpszName));
        if (!database)
            return Fail(ERROR_FILE_NOT_FOUND, INVALID_HANDLE_VALUE);
        const DatabaseDefinition& definition = volume->Definition(*database);
        // Without pSort the order at position 0 is used. A given order must be one the database
        // defines; it is not created here.
        std::size_t sequence = 0;
        if (pSort) {
            const auto found = definition.FindSortOrder(*pSort);
            if (!found)
                return Fail(ERROR_INVALID_PARAMETER, INVALID_HANDLE_VALUE);
            sequence = *found;
        }
        std::unique_ptr<RecordCursor> cursor;
        // ERROR_NOT_SUPPORTED is let through with a null cursor. Such a handle still takes
        // CeWriteRecordProps, while seeks and reads on it answer ERROR_NOT_SUPPORTED.
        const DWORD error = volume->OpenCursor(*database, sequence, cursor);
        // A database of a volume being written is opened for writing only.
        if (error && error != ERROR_NOT_SUPPORTED)
            return Fail(error, INVALID_HANDLE_VALUE);
        // Tells a caller that searched by name which id it got; a failed open leaves the value
        // alone.
        if (poid)
            *poid = definition.oid;
        return kernel::InsertHandle(
            std::make_shared<DatabaseHandle>(volume, *pGuid, *database, dwFlags, std::move(cursor)));
    });
}

CEOID WINAPI CeWriteRecordProps(HANDLE hDbase, CEOID oidRecord, WORD cPropID, CEPROPVAL* rgPropVal)
{
    return Guarded<CEOID>(NoOid, [&]() -> CEOID {
        OpenDatabase database(hDbase);
        if (const DWORD error = database.Status())
            return Fail(error, NoOid);
        // A record needs at least one property.
        if (!cPropID || !rgPropVal)
            return Fail(ERROR_INVALID_PARAMETER, NoOid);
        // Records are written once: a change would need the record found in
        // the spool, which keeps no index of object ids.
        if (oidRecord != NoOid)
            return Fail(ERROR_NOT_SUPPORTED, NoOid);
        CEOID oid = NoOid;
        // The volume assigns the id of the new record, which becomes the result.
        if (const DWORD error = database->GetVolume().AppendRecord(database->Database(), rgPropVal, cPropID, oid))
            return Fail(error, NoOid);
        return oid;
    });
}

BOOL WINAPI CeGetDBInformationByHandle(HANDLE hDbase, LPBY_HANDLE_DB_INFORMATION lpDBInfo)
{
    return Guarded<BOOL>(FALSE, [&]() -> BOOL {
        OpenDatabase database(hDbase);
        if (const DWORD error = database.Status())
            return Fail(error, FALSE);
        // The caller must set wVersion before the call; it is checked and left as it is, while the
        // other fields are filled in.
        if (!lpDBInfo || lpDBInfo->wVersion != BY_HANDLE_DB_INFORMATION_VERSION)
            return Fail(ERROR_INVALID_PARAMETER, FALSE);
        const DatabaseDefinition& definition = database->GetVolume().Definition(database->Database());
        lpDBInfo->wReserved = 0;
        lpDBInfo->guidVol = database->Guid();
        lpDBInfo->oidDbase = definition.oid;
        definition.FillInfo(lpDBInfo->infDatabase);
        return TRUE;
    });
}

// Turns the seek type into an index from the start, then lets SeekTo check the range and move. The
// types differ only in how they compute that index, except CEDB_SEEK_CEOID, which has to search
// the records for it.
CEOID WINAPI CeSeekDatabaseEx(HANDLE hDatabase, DWORD dwSeekType, DWORD dwValue, WORD wNumVals, LPDWORD lpdwIndex)
{
    (void)wNumVals;  // only the value seeks, which are refused, use it
    return Guarded<CEOID>(NoOid, [&]() -> CEOID {
        OpenDatabase database(hDatabase);
        if (const DWORD error = database.Status())
            return Fail(error, NoOid);
        // Null for a database open for writing only. The switch copes with that by counting from
        // 0, so a bad seek type or id is reported first and the missing cursor after it.
        RecordCursor* cursor = database->Cursor();
        std::int64_t target = 0;
        switch (dwSeekType) {
        case CEDB_SEEK_BEGINNING:
            target = dwValue;
            break;
        case CEDB_SEEK_CURRENT:
            // The value is signed here: 0xFFFFFFFF is -1, so from index 5 the target is 4.
            target = static_cast<std::int64_t>(cursor ? cursor->Index() : 0) + static_cast<LONG>(dwValue);
            break;
        case CEDB_SEEK_END:
            // Counts back from the last record: with 10 records, 0 gives index 9 and 3 gives 6. A
            // value of 10 gives -1, which SeekTo refuses.
            target = static_cast<std::int64_t>(cursor ? cursor->Count() : 0) - 1 - dwValue;
            break;
        case CEDB_SEEK_CEOID:
            // No record has the id 0, so it is refused before a search through the whole database.
            if (dwValue == NoOid)
                return Fail(ERROR_INVALID_PARAMETER, NoOid);
            break;
        case CEDB_SEEK_VALUESMALLER:
        case CEDB_SEEK_VALUEFIRSTEQUAL:
        case CEDB_SEEK_VALUEGREATER:
        case CEDB_SEEK_VALUENEXTEQUAL:
            return Fail(ERROR_NOT_SUPPORTED, NoOid);
        default:
            return Fail(ERROR_INVALID_PARAMETER, NoOid);
        }
        if (!cursor)
            return Fail(ERROR_NOT_SUPPORTED, NoOid);
        if (dwSeekType == CEDB_SEEK_CEOID) {
            // Reads from the first record on, so its cost grows with the position of the match.
            if (const DWORD error = FindRecord(*cursor, dwValue, target))
                return Fail(error, NoOid);
        }
        return SeekTo(*cursor, target, lpdwIndex);
    });
}

// Copies the current record's properties into the caller's buffer, enlarging it if allowed. The
// cursor moves only at the end of a successful call, so a caller told that its buffer is too small
// can call again and get the same record.
CEOID WINAPI CeReadRecordPropsEx(HANDLE hDbase, DWORD dwFlags, LPWORD lpcPropID, CEPROPID* rgPropID,
                                 LPBYTE* lplpBuffer, LPDWORD lpcbBuffer, HANDLE hHeap)
{
    return Guarded<CEOID>(NoOid, [&]() -> CEOID {
        OpenDatabase database(hDbase);
        if (const DWORD error = database.Status())
            return Fail(error, NoOid);
        if (!lpcPropID || !lplpBuffer || !lpcbBuffer || (dwFlags & ~CEDB_ALLOWREALLOC))
            return Fail(ERROR_INVALID_PARAMETER, NoOid);
        // A list of ids must hold at least one; the count may be 0 only when no list is given.
        if (rgPropID && *lpcPropID == 0)
            return Fail(ERROR_INVALID_PARAMETER, NoOid);
        // There are no private heaps on this platform: buffers come from LocalAlloc.
        if (hHeap)
            return Fail(ERROR_NOT_SUPPORTED, NoOid);
        RecordCursor* cursor = database->Cursor();
        if (!cursor)
            return Fail(ERROR_NOT_SUPPORTED, NoOid);
        const Record* record = nullptr;
        if (const DWORD error = cursor->Current(record))
            return Fail(error, NoOid);
        // Made before the buffer is touched, because its size decides whether the caller's buffer
        // will do.
        const RecordBuffer out(*record, rgPropID, *lpcPropID);
        const std::size_t size = out.Size();
        // The size is reported through a DWORD, so a larger one could not be returned uncut.
        if (size > std::numeric_limits<DWORD>::max())
            return Fail(ERROR_NOT_ENOUGH_MEMORY, NoOid);
        // A null buffer is accepted only when there is nothing to write. With 64 bytes offered and
        // 100 needed, the call either reports 100 and fails or, with CEDB_ALLOWREALLOC, resizes
        // the block, which must then come from LocalAlloc.
        if (*lpcbBuffer < size || (!*lplpBuffer && size)) {
            if (!(dwFlags & CEDB_ALLOWREALLOC)) {
                *lpcbBuffer = static_cast<DWORD>(size);
                return Fail(ERROR_INSUFFICIENT_BUFFER, NoOid);
            }
            // LocalAlloc and LocalReAlloc set the last error when they fail;
            // the caller's buffer then stays as it was.
            HLOCAL grown = *lplpBuffer ? LocalReAlloc(reinterpret_cast<HLOCAL>(*lplpBuffer), size, LMEM_MOVEABLE)
                                       : LocalAlloc(LMEM_FIXED, size);
            // LMEM_MOVEABLE lets the block change its address, so the caller's pointer and size
            // are replaced together, and only after success.
            if (!grown)
                return NoOid;
            *lplpBuffer = reinterpret_cast<LPBYTE>(grown);
            *lpcbBuffer = static_cast<DWORD>(size);
        }
        if (size)
            out.Fill(*lplpBuffer);
        *lpcPropID = out.ValueCount();
        // Taken before Advance, since the record was obtained from the cursor and may not outlast
        // the move.
        const CEOID oid = record->Oid();
        if (database->AutoIncrement())
            cursor->Advance();
        return oid;
    });
}
