/*
 * Lays out a decoded record in one caller-supplied block, the value array first and the string and
 * blob data behind it. The caller asks Size, provides the memory, then calls Fill, which repeats
 * the same lookups; the record and the list must therefore stay unchanged in between. Neither is
 * copied, so both must outlive the object.
 */
#include "cedb/RecordBuffer.h"

#include <cstring>

#include "cedb/Record.h"

namespace nimbrel::cedb {
namespace {

// Bytes a value needs after the array: a string with its terminator, a blob.
std::size_t DataBytes(const StoredValue& value)
{
    switch (TypeFromPropID(value.propid)) {
    case CEVT_LPWSTR:
        // The stored length is in bytes and has no terminator: "abc" is stored as 6 and needs 8
        // here.
        return value.length + sizeof(WCHAR);
    case CEVT_BLOB:
        return value.length;
    default:
        return 0;
    }
}

// Strings come before blobs, so each starts on an even offset.
bool IsText(const StoredValue& value)
{
    return TypeFromPropID(value.propid) == CEVT_LPWSTR;
}

}  // namespace

RecordBuffer::RecordBuffer(const Record& record, const CEPROPID* list, WORD listCount)
    : record_(record), list_(list), count_(list ? listCount : static_cast<WORD>(record.Values().size()))
{
}

std::size_t RecordBuffer::Size() const
{
    std::size_t size = static_cast<std::size_t>(count_) * sizeof(CEPROPVAL);
    for (WORD i = 0; i < count_; ++i) {
        // A listed property the record lacks takes an array slot but no data. One listed twice is
        // counted twice, as Fill copies its data for each slot.
        const StoredValue* value = list_ ? record_.Find(list_[i]) : &record_.Values()[i];
        if (value)
            size += DataBytes(*value);
    }
    return size;
}

void RecordBuffer::Fill(BYTE* buffer) const
{
    auto* values = reinterpret_cast<CEPROPVAL*>(buffer);
    // Zeroing clears the flags of found values and the parts of the value union that a narrower
    // type does not set.
    std::memset(values, 0, static_cast<std::size_t>(count_) * sizeof(CEPROPVAL));
    BYTE* data = buffer + static_cast<std::size_t>(count_) * sizeof(CEPROPVAL);
    // The first pass sets all ids and copies strings, the second writes numbers and blobs. A
    // 3-byte blob placed before a string would leave that string on an odd address.
    for (int pass = 0; pass < 2; ++pass) {
        const bool texts = pass == 0;
        for (WORD i = 0; i < count_; ++i) {
            CEPROPVAL& out = values[i];
            const StoredValue* value = list_ ? record_.Find(list_[i]) : &record_.Values()[i];
            if (texts) {
                // Without a list, value cannot be null, so reading its id is fine before the null
                // check. With a list, the requested id is returned even when the property is
                // missing.
                out.propid = list_ ? list_[i] : value->propid;
                if (!value) {
                    out.wFlags = CEDB_PROPNOTFOUND;
                    continue;
                }
            }
            if (!value || IsText(*value) != texts)
                continue;
            // Numbers have offset and length 0, which gives an empty span.
            const auto bytes = record_.Data(*value);
            switch (TypeFromPropID(value->propid)) {
            case CEVT_I2:
                // The number was stored zero-extended, so the cast restores the sign: 0xFFFF
                // becomes -1.
                out.val.iVal = static_cast<SHORT>(value->number);
                break;
            case CEVT_UI2:
                out.val.uiVal = static_cast<USHORT>(value->number);
                break;
            case CEVT_I4:
                out.val.lVal = static_cast<LONG>(value->number);
                break;
            case CEVT_UI4:
                out.val.ulVal = static_cast<ULONG>(value->number);
                break;
            case CEVT_BOOL:
                out.val.boolVal = static_cast<BOOL>(value->number);
                break;
            case CEVT_R8:
                std::memcpy(&out.val.dblVal, &value->number, sizeof(double));
                break;
            case CEVT_FILETIME:
                out.val.filetime.dwLowDateTime = static_cast<DWORD>(value->number);
                out.val.filetime.dwHighDateTime = static_cast<DWORD>(value->number >> 32);
                break;
            case CEVT_LPWSTR:
                out.val.lpwstr = reinterpret_cast<LPWSTR>(data);
                if (!bytes.empty())
                    std::memcpy(data, bytes.data(), bytes.size());
                std::memset(data + bytes.size(), 0, sizeof(WCHAR));
                data += bytes.size() + sizeof(WCHAR);
                break;
            case CEVT_BLOB:
                out.val.blob.dwCount = static_cast<DWORD>(bytes.size());
                // An empty blob has no bytes of its own in the block, so it gets null rather than
                // an address belonging to the next value or past the end.
                out.val.blob.lpb = bytes.empty() ? nullptr : data;
                if (!bytes.empty())
                    std::memcpy(data, bytes.data(), bytes.size());
                data += bytes.size();
                break;
            }
        }
    }
}

}  // namespace nimbrel::cedb
