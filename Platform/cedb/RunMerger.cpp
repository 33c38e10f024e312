/*
 * Merges sorted runs of a spool into one ordered sequence of records handed to a sink. Merge first
 * brings the number of runs down, pass by pass, by writing merged groups into temporary spools,
 * and then streams the last group to the caller's sink. Both steps go through MergeGroup, which
 * keeps one loaded record per run and picks the first in order each time.
 */
#include "cedb/RunMerger.h"

#include <algorithm>
#include <memory>
#include <optional>

#include "cedb/Record.h"
#include "cedb/RecordOrder.h"
#include "cedb/Spool.h"
#include "winerror.h"

namespace nimbrel::cedb {
namespace {

// The record at the head of one run.
struct RunHead {
    RunHead(const Spool& spool, const Run& run) : reader(spool, run.offset), left(run.count) {}

    // Needs left above zero, or the counter would wrap. MergeGroup keeps to this by skipping empty
    // runs and by not loading again once left is zero.
    DWORD Load()
    {
        if (const DWORD error = reader.Next(bytes))
            return error;
        --left;
        return record.Decode(bytes) ? ERROR_SUCCESS : ERROR_INVALID_DATA;
    }

    Spool::Reader reader;
    std::uint64_t left;
    std::vector<std::uint8_t> bytes;
    Record record;
    bool done = false;
};

}  // namespace

RunMerger::RunMerger(const RecordOrder& order, std::filesystem::path folder)
    : order_(order), folder_(std::move(folder))
{
}

DWORD RunMerger::Merge(const Spool& spool, std::vector<Run> runs, const RecordSink& sink) const
{
    std::unique_ptr<Spool> merged;
    const Spool* source = &spool;
    // With 40 runs, one pass merges groups of 16, 16 and 8 into 3 runs, which the final merge
    // takes. With 16 or fewer no further spool is made.
    while (runs.size() > MergeFanIn) {
        std::unique_ptr<Spool> next;
        if (const DWORD error = Spool::Create(folder_, next))
            return error;
        std::vector<Run> nextRuns;
        for (std::size_t first = 0; first < runs.size(); first += MergeFanIn) {
            const std::size_t count = std::min(MergeFanIn, runs.size() - first);
            Run run;
            bool started = false;
            const RecordSink append = [&](std::span<const std::uint8_t> record) -> DWORD {
                std::uint64_t offset = 0;
                if (const DWORD error = next->Append(record, offset))
                    return error;
                // Only this group appends to next while it is merged, so its records lie back to
                // back, and the first offset with the count describes the whole new run.
                if (!started)
                    run.offset = offset;
                started = true;
                ++run.count;
                return ERROR_SUCCESS;
            };
            if (const DWORD error = MergeGroup(*source, std::span(runs).subspan(first, count), append))
                return error;
            nextRuns.push_back(run);
        }
        if (const DWORD error = next->Flush())
            return error;
        // The spool of the previous pass is no longer needed.
        merged = std::move(next);
        source = merged.get();
        runs = std::move(nextRuns);
    }
    return MergeGroup(*source, runs, sink);
}

DWORD RunMerger::MergeGroup(const Spool& spool, std::span<const Run> runs, const RecordSink& sink) const
{
    std::vector<std::unique_ptr<RunHead>> heads;
    for (const Run& run : runs) {
        if (run.count == 0)
            continue;
        auto head = std::make_unique<RunHead>(spool, run);
        if (const DWORD error = head->Load())
            return error;
        heads.push_back(std::move(head));
    }
    while (true) {
        std::optional<std::size_t> first;
        for (std::size_t i = 0; i < heads.size(); ++i) {
            if (heads[i]->done)
                continue;
            // Strictly before: on a tie the earlier run stays first.
            if (!first || order_.Compare(heads[i]->record, heads[*first]->record) < 0)
                first = i;
        }
        if (!first)
            return ERROR_SUCCESS;
        RunHead& head = *heads[*first];
        // Handed out before Load replaces the head's record, so the sink must use the bytes during
        // the call.
        if (const DWORD error = sink(head.record.Bytes()))
            return error;
        // left counts the records not yet loaded, so zero means that the one just handed out was
        // the run's last.
        if (head.left == 0) {
            head.done = true;
            continue;
        }
        if (const DWORD error = head.Load())
            return error;
    }
}

}  // namespace nimbrel::cedb
