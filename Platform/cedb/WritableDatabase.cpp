/*
 * Collects a database's records in a spool and notes, for each sort order, where the written
 * sequence falls into sorted runs. Append stores a record once and extends or starts a run in
 * every order; WriteSequence later merges the runs of one order into a sink. Merge gets a copy of
 * the run list, so a sequence can be written again.
 */
#include "cedb/WritableDatabase.h"

#include <limits>

#include "winerror.h"

namespace nimbrel::cedb {

WritableDatabase::WritableDatabase(DatabaseDefinition definition, std::filesystem::path folder)
    : definition_(std::move(definition)), folder_(std::move(folder))
{
    for (const auto& order : definition_.sortOrders)
        orders_.emplace_back(order);
    // Without sort orders one empty order stands in; it finds all records equal, so they form a
    // single run in written order.
    if (orders_.empty())
        orders_.emplace_back();
    runs_.resize(orders_.size());
}

DWORD WritableDatabase::Create(DatabaseDefinition definition, const std::filesystem::path& folder,
                               std::unique_ptr<WritableDatabase>& database)
{
    std::unique_ptr<WritableDatabase> created(new WritableDatabase(std::move(definition), folder));
    if (const DWORD error = Spool::Create(folder, created->spool_))
        return error;
    database = std::move(created);
    return ERROR_SUCCESS;
}

DWORD WritableDatabase::Append(CEOID oid, const CEPROPVAL* values, WORD count)
{
    if (definition_.recordCount == std::numeric_limits<DWORD>::max())
        return ERROR_DATABASE_FULL;
    if (const DWORD error = EncodeRecord(oid, values, count, definition_, current_))
        return error;
    // Compared by subtraction because the sum could wrap. Both limits are tested before the spool
    // is touched, so a refused record changes no count or run.
    if (current_.size() > std::numeric_limits<DWORD>::max() - definition_.size)
        return ERROR_DATABASE_FULL;
    std::uint64_t offset = 0;
    if (const DWORD error = spool_->Append(current_, offset))
        return error;
    Record record;
    record.Decode(current_);
    for (std::size_t i = 0; i < orders_.size(); ++i) {
        auto& runs = runs_[i];
        // Keys 5, 7, 7, 3, 4 in ascending order give the runs 5 7 7 and 3 4: an equal key
        // continues a run. The first record has no previous one, hence the test for empty.
        if (runs.empty() || orders_[i].Compare(previous_, record) > 0)
            runs.push_back({offset, 0});
        ++runs.back().count;
    }
    ++definition_.recordCount;
    definition_.size += static_cast<DWORD>(current_.size());
    // The swap keeps this record's bytes for the next comparison and leaves the older buffer to be
    // reused.
    previousBytes_.swap(current_);
    previous_.Decode(previousBytes_);
    return ERROR_SUCCESS;
}

DWORD WritableDatabase::WriteSequence(std::size_t sequence, const RecordSink& sink)
{
    if (sequence >= orders_.size())
        return ERROR_INVALID_PARAMETER;
    if (const DWORD error = spool_->Flush())
        return error;
    const RunMerger merger(orders_[sequence], folder_);
    return merger.Merge(*spool_, runs_[sequence], sink);
}

}  // namespace nimbrel::cedb
