/*
 * Converts records between the caller's property values and the bytes of a stored record message.
 * EncodeRecord filters and checks the values first and writes only when they all pass;
 * Record::Decode reads the layout back, keeping numbers by value and strings and blobs as offsets
 * into the given bytes. The layout is a type byte, a 32-bit oid, a 16-bit count, then each value's
 * property id and payload. The encoder, the size calculation and the decoder each switch on the
 * property type and must agree, so a new type belongs in all three.
 */
#include "cedb/Record.h"

#include <algorithm>
#include <cstring>

#include "cedb/ByteCodec.h"
#include "cedb/DatabaseDefinition.h"
#include "cedb/VolumeFormat.h"

namespace nimbrel::cedb {
namespace {

std::uint64_t FileTimeNumber(const FILETIME& time)
{
    // The high half is widened before the shift, as shifting a 32-bit number by 32 is undefined.
    // High 1 and low 2 give 0x100000002.
    return (static_cast<std::uint64_t>(time.dwHighDateTime) << 32) | time.dwLowDateTime;
}

void EncodeValue(ByteWriter& writer, const CEPROPVAL& value)
{
    writer.U32(value.propid);
    switch (TypeFromPropID(value.propid)) {
    case CEVT_I2:
        writer.U16(static_cast<std::uint16_t>(value.val.iVal));
        break;
    case CEVT_UI2:
        writer.U16(value.val.uiVal);
        break;
    case CEVT_I4:
        writer.U32(static_cast<std::uint32_t>(value.val.lVal));
        break;
    case CEVT_UI4:
        writer.U32(value.val.ulVal);
        break;
    case CEVT_BOOL:
        writer.U32(static_cast<std::uint32_t>(value.val.boolVal));
        break;
    case CEVT_R8: {
        std::uint64_t bits = 0;
        // Copying the bits keeps every double exactly, including negative zero and NaN payloads.
        std::memcpy(&bits, &value.val.dblVal, sizeof bits);
        writer.U64(bits);
        break;
    }
    case CEVT_FILETIME:
        writer.U64(FileTimeNumber(value.val.filetime));
        break;
    case CEVT_LPWSTR:
        writer.Text(value.val.lpwstr);
        break;
    case CEVT_BLOB:
        writer.U32(value.val.blob.dwCount);
        writer.Bytes({value.val.blob.lpb, value.val.blob.dwCount});
        break;
    }
}

// The bytes a value takes in the record, or 0 for one that cannot be stored.
std::size_t EncodedSize(const CEPROPVAL& value)
{
    switch (TypeFromPropID(value.propid)) {
    case CEVT_I2:
    case CEVT_UI2:
        return 4 + 2;
    case CEVT_I4:
    case CEVT_UI4:
    case CEVT_BOOL:
        return 4 + 4;
    case CEVT_R8:
    case CEVT_FILETIME:
        return 4 + 8;
    case CEVT_LPWSTR: {
        if (!value.val.lpwstr)
            return 0;
        // Bounded, so that a string without its terminator is refused once
        // it is longer than any record, not read without end.
        const std::size_t limit = MaxRecordBytes / 2 + 1;
        std::size_t length = 0;
        while (length < limit && value.val.lpwstr[length])
            ++length;
        // Property id, length field, then two bytes per unit: "abc" takes 4 + 4 + 6 = 14. A string
        // that reaches the limit has more than MaxRecordBytes in its units alone, so EncodeRecord
        // refuses it by size.
        return 4 + 4 + 2 * length;
    }
    case CEVT_BLOB:
        // A null pointer is accepted for an empty blob, which still takes 8 bytes for its id and
        // length.
        if (!value.val.blob.lpb && value.val.blob.dwCount)
            return 0;
        return 4 + 4 + static_cast<std::size_t>(value.val.blob.dwCount);
    default:
        return 0;
    }
}

}  // namespace

DWORD EncodeRecord(CEOID oid, const CEPROPVAL* values, WORD count, const DatabaseDefinition& definition,
                   std::vector<std::uint8_t>& out)
{
    // Of several values of one property the last one counts: order them by
    // property, keeping the written order within a property.
    std::vector<WORD> order(count);
    for (WORD i = 0; i < count; ++i)
        order[i] = i;
    std::stable_sort(order.begin(), order.end(),
                     [values](WORD a, WORD b) { return values[a].propid < values[b].propid; });
    std::vector<WORD> kept;
    // The fixed start of the message: type byte, oid and value count, 7 bytes.
    std::size_t size = 1 + 4 + 2;
    for (std::size_t i = 0; i < order.size(); ++i) {
        const CEPROPVAL& value = values[order[i]];
        // This comes before the skips below, so even an overridden or deleted value must name a
        // defined property.
        if (!definition.FindProperty(value.propid))
            return ERROR_INVALID_PARAMETER;
        // Only the last of a run of equal ids goes on: ids 5, 3, 5 sort to indexes 1, 0, 2, where
        // index 0 is skipped and 1 and 2 stay. Because this precedes the delete check, a final
        // value flagged for deletion removes the earlier ones too.
        if (i + 1 < order.size() && values[order[i + 1]].propid == value.propid)
            continue;
        if (value.wFlags & CEDB_PROPDELETE)
            continue;
        const std::size_t valueSize = EncodedSize(value);
        if (valueSize == 0)
            return ERROR_INVALID_PARAMETER;
        size += valueSize;
        kept.push_back(order[i]);
    }
    if (size > MaxRecordBytes)
        return ERROR_INVALID_PARAMETER;
    // kept is in ascending order of property id, like the definitions.
    std::size_t next = 0;
    for (const auto& property : definition.properties) {
        // Both lists ascend, so one forward pass is enough. With kept ids 3 and 9 and property 5,
        // 3 is passed, 9 does not match, and 5 is absent. Deleted values are not in kept, so
        // deleting a property that may not be null is refused.
        while (next < kept.size() && values[kept[next]].propid < property.propid)
            ++next;
        const bool present = next < kept.size() && values[kept[next]].propid == property.propid;
        if ((property.flags & DB_PROP_NOTNULL) && !present)
            return ERROR_INVALID_PARAMETER;
    }
    // The record keeps the values in the order they were written.
    std::sort(kept.begin(), kept.end());
    // out is first touched here, so an error above leaves its old contents alone.
    out.clear();
    out.reserve(size);
    ByteWriter writer(out);
    writer.U8(static_cast<std::uint8_t>(MessageType::Record));
    writer.U32(oid);
    writer.U16(static_cast<std::uint16_t>(kept.size()));
    for (WORD index : kept)
        EncodeValue(writer, values[index]);
    return ERROR_SUCCESS;
}

bool Record::Decode(std::span<const std::uint8_t> bytes)
{
    // The members are replaced at once, so after a false return the record may hold only some of
    // the values and must not be used.
    bytes_ = bytes;
    values_.clear();
    ByteReader reader(bytes);
    std::uint8_t type = 0;
    std::uint16_t count = 0;
    if (!reader.U8(type) || type != static_cast<std::uint8_t>(MessageType::Record))
        return false;
    if (!reader.U32(oid_) || oid_ == 0 || !reader.U16(count))
        return false;
    for (std::uint16_t i = 0; i < count; ++i) {
        StoredValue value;
        if (!reader.U32(value.propid))
            return false;
        bool ok = false;
        switch (TypeFromPropID(value.propid)) {
        case CEVT_I2:
        case CEVT_UI2: {
            std::uint16_t number = 0;
            ok = reader.U16(number);
            value.number = number;
            break;
        }
        case CEVT_I4:
        case CEVT_UI4:
        case CEVT_BOOL: {
            std::uint32_t number = 0;
            ok = reader.U32(number);
            value.number = number;
            break;
        }
        case CEVT_R8:
        case CEVT_FILETIME:
            ok = reader.U64(value.number);
            break;
        case CEVT_LPWSTR:
        case CEVT_BLOB: {
            std::uint32_t length = 0;
            std::span<const std::uint8_t> data;
            if (!reader.U32(length))
                return false;
            const bool text = TypeFromPropID(value.propid) == CEVT_LPWSTR;
            // Checking by division keeps the doubling below from wrapping: a length of 0x80000001
            // doubled in 32 bits would become 2 and pass as a short string.
            if (text && length > reader.Remaining() / 2)
                return false;
            value.offset = reader.Position();
            value.length = text ? 2 * length : length;
            ok = reader.Bytes(value.length, data);
            break;
        }
        default:
            // The width of an unknown type is unknown too, so nothing after it could be located.
            return false;
        }
        if (!ok)
            return false;
        values_.push_back(value);
    }
    return reader.AtEnd();
}

// A linear search that returns the first match, or null when the record lacks the property. The
// pointer goes into values_ and is valid until the next Decode.
const StoredValue* Record::Find(CEPROPID propid) const
{
    for (const auto& value : values_) {
        if (value.propid == propid)
            return &value;
    }
    return nullptr;
}

}  // namespace nimbrel::cedb
