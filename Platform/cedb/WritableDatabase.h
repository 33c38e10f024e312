// A database of a volume that is being written. Its records go to a spool as
// they come; for each sort order it notes where a record breaks the order,
// which splits the spool into runs that are merged when the volume file is
// made. Memory holds the definition, the run starts and the previous record.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <vector>

#include "cedb/DatabaseDefinition.h"
#include "cedb/Record.h"
#include "cedb/RecordOrder.h"
#include "cedb/RunMerger.h"
#include "cedb/Spool.h"

namespace nimbrel::cedb {

class WritableDatabase {
public:
    // `folder` holds the spools.
    static DWORD Create(DatabaseDefinition definition, const std::filesystem::path& folder,
                        std::unique_ptr<WritableDatabase>& database);

    const DatabaseDefinition& Definition() const { return definition_; }
    DatabaseDefinition& Definition() { return definition_; }

    // Stores a new record with the given object id: ERROR_SUCCESS,
    // ERROR_INVALID_PARAMETER (EncodeRecord), ERROR_DATABASE_FULL, or the
    // spool's error.
    DWORD Append(CEOID oid, const CEPROPVAL* values, WORD count);

    // Hands the records to the sink in the order of one sort order (by
    // sequence number, see DatabaseDefinition::SequenceCount).
    DWORD WriteSequence(std::size_t sequence, const RecordSink& sink);

private:
    WritableDatabase(DatabaseDefinition definition, std::filesystem::path folder);

    DatabaseDefinition definition_;
    std::filesystem::path folder_;
    std::unique_ptr<Spool> spool_;
    std::vector<RecordOrder> orders_;
    std::vector<std::vector<Run>> runs_;
    std::vector<std::uint8_t> current_;
    std::vector<std::uint8_t> previousBytes_;
    Record previous_;
};

}  // namespace nimbrel::cedb
