// A backup file: a password-protected volume of the embedded database holding
// one database, "SMS", with one record per backed-up text (BackupRecord.h
// gives the record layout).
//
// Closed -> Open (for a backup: volume created, database made and opened;
// for a restore: the existing volume mounted read only and its database
// opened) -> records written or read -> Close. A volume being written becomes
// the file only when it is unmounted, so for a backup the result of Close
// says whether the backup exists. The destructor closes what is still open.
#pragma once

#include <functional>

#include "backup/BackupOperation.h"
#include "messaging/MessageRecord.h"
#include "windbase.h"

class BackupVolume {
public:
    // The longest password a volume takes, without the terminator.
    static constexpr std::size_t MaximumPasswordLength = CEDB_MAXPASSWORDLENGTH - 1;

    // Given the properties of one record (valid only during the call); sets
    // stop to end the reading after this record.
    using RecordAction = std::function<void(const CEPROPVAL* properties, WORD count, bool& stop)>;

    BackupVolume() = default;
    ~BackupVolume();
    BackupVolume(const BackupVolume&) = delete;
    BackupVolume& operator=(const BackupVolume&) = delete;

    // Backup creates the file at path (replacing one there when the volume is
    // closed), Restore opens an existing one. E_FAIL for an empty path and
    // when the volume cannot be mounted (missing or damaged file, wrong
    // password, unusable path) or the database cannot be made or opened;
    // E_INVALIDARG for another operation or a second Open; the string-copy
    // status for a password longer than MaximumPasswordLength.
    HRESULT Open(LPCWSTR path, BackupOperation operation, LPCWSTR password);

    // Appends the message as a new record. E_FAIL when its time cannot be
    // converted or the record is not written.
    HRESULT WriteRecord(const MessageRecord& record);

    // The number of records of the database; E_FAIL when it is not known.
    HRESULT CountRecords(DWORD& count);

    // Calls the action for every record, newest first, one record in memory
    // at a time. E_FAIL when the database cannot be positioned at its first
    // record or a record cannot be read for another reason than the end of
    // the database.
    HRESULT ReadRecords(const RecordAction& action);

    // The buffer of one record read: the platform allocates it, and it is
    // freed before the next record is read and when the buffer goes.
    class RecordBuffer {
    public:
        RecordBuffer() = default;
        ~RecordBuffer() { Free(); }
        RecordBuffer(const RecordBuffer&) = delete;
        RecordBuffer& operator=(const RecordBuffer&) = delete;

        void Free();
        const CEPROPVAL* Properties() const { return reinterpret_cast<const CEPROPVAL*>(bytes_); }
        WORD Count() const { return count_; }

    private:
        friend class BackupVolume;
        LPBYTE bytes_ = nullptr;
        DWORD size_ = 0;
        WORD count_ = 0;
    };

    // Reading one record at a time: Rewind goes to the first record (E_FAIL
    // when that is not possible, also when there is none), NextRecord reads
    // the current one into the buffer and moves on; at the end of the
    // database it sets `end` and succeeds. E_FAIL when a record cannot be
    // read.
    HRESULT Rewind();
    HRESULT NextRecord(RecordBuffer& buffer, bool& end);

    // Closes the database and unmounts the volume. For a backup the volume
    // file is written now: E_FAIL when it could not be. Nothing happens for
    // what was never opened.
    HRESULT Close();

    bool IsOpen() const { return database_ != INVALID_HANDLE_VALUE; }

private:
    CEGUID volume_{};
    bool mounted_ = false;
    HANDLE database_ = INVALID_HANDLE_VALUE;
};
