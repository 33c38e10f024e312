// One record as it is stored: the 'R' message of the volume file. Records
// are encoded from the caller's CEPROPVAL values once, and decoded into views
// of the stored bytes wherever they are compared or read back.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "windbase.h"

namespace nimbrel::cedb {

struct DatabaseDefinition;

// One value of a decoded record. Numbers are in `number` (FILETIME as its
// 64-bit count, R8 as its bit pattern); strings and blobs are `length` bytes
// at `offset` of the record's bytes, strings without a terminator.
struct StoredValue {
    CEPROPID propid = 0;
    std::uint64_t number = 0;
    std::size_t offset = 0;
    std::uint32_t length = 0;
};

class Record {
public:
    // Views the bytes of an 'R' message; false when they are malformed. The
    // bytes must outlive the record.
    bool Decode(std::span<const std::uint8_t> bytes);

    CEOID Oid() const { return oid_; }
    const std::vector<StoredValue>& Values() const { return values_; }
    const StoredValue* Find(CEPROPID propid) const;
    std::span<const std::uint8_t> Bytes() const { return bytes_; }
    // The bytes of a string or blob value.
    std::span<const std::uint8_t> Data(const StoredValue& value) const
    {
        return bytes_.subspan(value.offset, value.length);
    }

private:
    std::span<const std::uint8_t> bytes_;
    CEOID oid_ = 0;
    std::vector<StoredValue> values_;
};

// Encodes a new record with the caller's values into out: ERROR_SUCCESS, or
// ERROR_INVALID_PARAMETER for a value of a property the database does not
// define, a missing value of a property that may not be null, a null string
// or blob, or a record larger than MaxRecordBytes. A value flagged
// CEDB_PROPDELETE is left out; of two values of one property the later is kept.
DWORD EncodeRecord(CEOID oid, const CEPROPVAL* values, WORD count, const DatabaseDefinition& definition,
                   std::vector<std::uint8_t>& out);

}  // namespace nimbrel::cedb
