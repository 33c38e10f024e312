// Properties of a stored record (a message, a recipient): the properties
// every record of the kind has are columns of its table, any other property
// is a row of its extra table. Functions throw device::DeviceError when
// device.db fails; callers check types and hold the transaction.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "mapidefs.h"

#include "mapi/Property.h"

namespace nimbrel::mapi {

struct FixedColumn {
    ULONG tag;         // the property's tag with the type the column keeps
    const char* name;  // the column
};

struct RecordLayout {
    const char* table;
    const char* extraTable;
    const char* extraKey;
    std::span<const FixedColumn> columns;
    const char* parentKey;   // the column that names the record's owner, if any
    const char* childOrder;  // the order of an owner's records
};

extern const RecordLayout MessageLayout;
extern const RecordLayout RecipientLayout;

// The column that keeps the property with the id of the tag, or null.
const FixedColumn* FindColumn(const RecordLayout& layout, ULONG tag);

// Makes the value fit its column: a narrow text becomes UTF-16 for a text
// column; any other difference of type is MAPI_E_INVALID_TYPE.
HRESULT FitColumn(const FixedColumn& column, Property& value);

// Every stored property of the record, columns first; false when the record
// does not exist.
bool ReadRecord(const RecordLayout& layout, std::int64_t id, std::vector<Property>& properties);

struct StoredRecord {
    std::int64_t id = 0;
    std::vector<Property> properties;
};

// Every record of the owner, in the layout's order, with all their
// properties: one statement, and one more when any has extra properties.
std::vector<StoredRecord> ReadChildRecords(const RecordLayout& layout, std::int64_t parent);

// Writes one property (fitted to its column when it has one).
void WriteRecordProperty(const RecordLayout& layout, std::int64_t id, const Property& property);
// Removes one property; false when the record did not have it.
bool DeleteRecordProperty(const RecordLayout& layout, std::int64_t id, ULONG tag);

}  // namespace nimbrel::mapi
