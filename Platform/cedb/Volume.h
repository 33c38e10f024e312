// A mounted volume. WritableVolume is a volume being made (created by the
// mount, written to its file when it is unmounted); ReadableVolume is a
// volume file that was checked at the mount and is read from. Every call on
// a volume and on the databases opened in it holds the volume's lock.
#pragma once

#include <cstddef>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "cedb/DatabaseDefinition.h"
#include "windbase.h"

namespace nimbrel::cedb {

class RecordCursor;

class Volume {
public:
    virtual ~Volume() = default;

    std::mutex& Lock() { return lock_; }
    bool Mounted() const { return mounted_; }

    virtual std::size_t DatabaseCount() const = 0;
    virtual const DatabaseDefinition& Definition(std::size_t database) const = 0;
    // The database with an object id (nonzero) or else a name, compared
    // without regard to letter case.
    std::optional<std::size_t> FindDatabase(CEOID oid, std::u16string_view name) const;

    // ERROR_ACCESS_DENIED on a volume that is only read.
    virtual DWORD CreateDatabase(DatabaseDefinition definition, CEOID& oid) = 0;
    virtual DWORD AppendRecord(std::size_t database, const CEPROPVAL* values, WORD count, CEOID& oid) = 0;
    // A cursor over one sequence of a database: ERROR_NOT_SUPPORTED on a
    // volume that is being written.
    virtual DWORD OpenCursor(std::size_t database, std::size_t sequence, std::unique_ptr<RecordCursor>& cursor) = 0;

    // Ends the mount: a written volume becomes its file. The volume is
    // unmounted afterwards also when that failed.
    DWORD Unmount();

protected:
    virtual DWORD Finish() = 0;

private:
    std::mutex lock_;
    bool mounted_ = true;
};

}  // namespace nimbrel::cedb
