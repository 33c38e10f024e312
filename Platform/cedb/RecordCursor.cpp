/*
 * Steps through one sequence of records by decrypting a message at a time. Current loads on demand
 * and stays in place, Advance goes past the record, and MoveTo repeats Advance, first returning to
 * the saved start when it has to go back. The record handed out views bytes_, so its contents last
 * only until another one is loaded.
 */
#include "cedb/RecordCursor.h"

#include <sodium.h>

#include "winerror.h"

namespace nimbrel::cedb {

RecordCursor::RecordCursor(const HostFile& file, std::uint64_t fileSize, const StreamPosition& start, DWORD count)
    : reader_(file, fileSize, start.offset), start_(start), count_(count)
{
    reader_.Restore(start_);
}

DWORD RecordCursor::Load()
{
    if (loaded_)
        return ERROR_SUCCESS;
    if (index_ >= count_)
        return ERROR_NO_MORE_ITEMS;
    unsigned char tag = 0;
    const DWORD error = reader_.Next(bytes_, tag);
    if (error)
        return error == ERROR_HANDLE_EOF ? ERROR_INVALID_DATA : error;
    if (tag != crypto_secretstream_xchacha20poly1305_TAG_MESSAGE || !record_.Decode(bytes_))
        return ERROR_INVALID_DATA;
    loaded_ = true;
    return ERROR_SUCCESS;
}

DWORD RecordCursor::Current(const Record*& record)
{
    if (const DWORD error = Load())
        return error;
    record = &record_;
    return ERROR_SUCCESS;
}

DWORD RecordCursor::Advance()
{
    if (index_ >= count_)
        return ERROR_NO_MORE_ITEMS;
    // Even a skipped record must be read, because the stream's cipher state has to pass through
    // each message to open the next.
    if (const DWORD error = Load())
        return error;
    loaded_ = false;
    ++index_;
    return ERROR_SUCCESS;
}

DWORD RecordCursor::MoveTo(DWORD index)
{
    if (index > count_)
        return ERROR_NO_MORE_ITEMS;
    if (index == index_)
        return ERROR_SUCCESS;
    if (index < index_) {
        // From index 5 to 3, this restarts at 0 and reads three records again.
        reader_.Restore(start_);
        index_ = 0;
        loaded_ = false;
    }
    while (index_ < index) {
        if (const DWORD error = Advance())
            return error;
    }
    return ERROR_SUCCESS;
}

}  // namespace nimbrel::cedb
