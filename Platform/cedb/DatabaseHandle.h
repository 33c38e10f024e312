// An open database: the HANDLE of CeOpenDatabaseInSession, closed with
// CloseHandle. It keeps its volume alive, but once the volume is unmounted
// every call on it fails with ERROR_INVALID_HANDLE.
#pragma once

#include <cstddef>
#include <memory>

#include "cedb/RecordCursor.h"
#include "cedb/Volume.h"
#include "kernel/KernelObject.h"

namespace nimbrel::cedb {

class DatabaseHandle : public kernel::KernelObject {
public:
    DatabaseHandle(std::shared_ptr<Volume> volume, CEGUID guid, std::size_t database, DWORD flags,
                   std::unique_ptr<RecordCursor> cursor)
        : volume_(std::move(volume)), guid_(guid), database_(database), flags_(flags), cursor_(std::move(cursor))
    {
    }

    Volume& GetVolume() { return *volume_; }
    const CEGUID& Guid() const { return guid_; }
    std::size_t Database() const { return database_; }
    bool AutoIncrement() const { return flags_ & CEDB_AUTOINCREMENT; }
    // Null for a database of a volume that is being written.
    RecordCursor* Cursor() { return cursor_.get(); }

private:
    // Declared first, so that the cursor, which reads the volume's file, goes first.
    std::shared_ptr<Volume> volume_;
    CEGUID guid_;
    std::size_t database_;
    DWORD flags_;
    std::unique_ptr<RecordCursor> cursor_;
};

}  // namespace nimbrel::cedb
