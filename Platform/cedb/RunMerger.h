// Puts the records of a spool into a sort order without holding them in
// memory. The spool is a series of runs: stretches of records that are
// already in order (a backup writes each folder newest first, so it has one
// run per folder). Runs are merged at most MergeFanIn at a time, through
// further spools when there are more, so memory holds one record per run
// being merged, whatever the number of records. Records with equal keys keep
// the order in which they were written: runs are merged in written order and
// the earlier run wins a tie.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <span>
#include <vector>

#include "windef.h"

namespace nimbrel::cedb {

class RecordOrder;
class Spool;

struct Run {
    std::uint64_t offset = 0;
    std::uint64_t count = 0;
};

inline constexpr std::size_t MergeFanIn = 16;

// Receives the records in order; an error ends the merge with it.
using RecordSink = std::function<DWORD(std::span<const std::uint8_t> record)>;

class RunMerger {
public:
    // Spools for intermediate merges go to `folder`.
    RunMerger(const RecordOrder& order, std::filesystem::path folder);

    DWORD Merge(const Spool& spool, std::vector<Run> runs, const RecordSink& sink) const;

private:
    DWORD MergeGroup(const Spool& spool, std::span<const Run> runs, const RecordSink& sink) const;

    const RecordOrder& order_;
    std::filesystem::path folder_;
};

}  // namespace nimbrel::cedb
