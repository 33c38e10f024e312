// The buffer that CeReadRecordPropsEx fills: the CEPROPVAL array, then the
// strings (zero-terminated) and blobs its values point to.
#pragma once

#include <cstddef>

#include "windbase.h"

namespace nimbrel::cedb {

class Record;

// The values handed out: all of the record's (list null) or the listed
// properties, in the list's order.
class RecordBuffer {
public:
    RecordBuffer(const Record& record, const CEPROPID* list, WORD listCount);

    WORD ValueCount() const { return count_; }
    std::size_t Size() const;
    // Fills a buffer of at least Size() bytes, aligned for CEPROPVAL.
    void Fill(BYTE* buffer) const;

private:
    const Record& record_;
    const CEPROPID* list_;
    WORD count_;
};

}  // namespace nimbrel::cedb
