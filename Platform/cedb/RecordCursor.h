// The position of an open database in one sequence of its records in a
// volume file. Moving forward reads on; moving back starts again from the
// sequence's first record, whose stream position the mount kept. One record
// is in memory: the current one, once it has been read.
#pragma once

#include <cstdint>
#include <vector>

#include "cedb/Record.h"
#include "cedb/StreamReader.h"
#include "windef.h"

namespace nimbrel::cedb {

class HostFile;

class RecordCursor {
public:
    RecordCursor(const HostFile& file, std::uint64_t fileSize, const StreamPosition& start, DWORD count);

    DWORD Index() const { return index_; }
    DWORD Count() const { return count_; }

    // The record at the position: ERROR_NO_MORE_ITEMS past the last one,
    // ERROR_INVALID_DATA when the file no longer holds what was checked at
    // the mount.
    DWORD Current(const Record*& record);
    // To the next record (also past the last one, where Current fails).
    DWORD Advance();
    // To a record by its index, 0 to Count(). Only a file that changed since
    // the mount makes this fail on the way (ERROR_INVALID_DATA); the position
    // is then where the failure was.
    DWORD MoveTo(DWORD index);

private:
    DWORD Load();

    StreamReader reader_;
    StreamPosition start_;
    DWORD count_;
    // The reader is at record index_ when !loaded_, past it when loaded_.
    DWORD index_ = 0;
    bool loaded_ = false;
    std::vector<std::uint8_t> bytes_;
    Record record_;
};

}  // namespace nimbrel::cedb
