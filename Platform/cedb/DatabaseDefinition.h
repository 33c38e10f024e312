// What a database is: its name, type, property definitions and sort orders,
// and what it holds (record count, size, last change). It is stored in the
// volume file as the database's 'D' message.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "windbase.h"

namespace nimbrel::cedb {

class ByteReader;
class ByteWriter;

struct SortKey {
    CEPROPID propid = 0;
    DWORD flags = 0;
};

struct SortOrder {
    std::vector<SortKey> keys;
};

struct PropertyDefinition {
    CEPROPID propid = 0;
    DWORD flags = 0;
};

struct DatabaseDefinition {
    CEOID oid = 0;
    std::u16string name;
    DWORD type = 0;
    std::vector<SortOrder> sortOrders;
    // In ascending order of property id.
    std::vector<PropertyDefinition> properties;
    DWORD recordCount = 0;
    DWORD size = 0;
    FILETIME modified{};

    // The records are kept once per sort order, or once in written order.
    std::size_t SequenceCount() const { return sortOrders.empty() ? 1 : sortOrders.size(); }
    const PropertyDefinition* FindProperty(CEPROPID propid) const;
    // The sort order that a SORTORDERSPECEX names, if the database has it.
    std::optional<std::size_t> FindSortOrder(const SORTORDERSPECEX& spec) const;

    void Encode(ByteWriter& writer) const;
    bool Decode(ByteReader& reader);
    void FillInfo(CEDBASEINFOEX& info) const;
};

// Builds a definition from the arguments of CeCreateDatabaseWithProps:
// ERROR_SUCCESS, ERROR_INVALID_PARAMETER for a malformed description, or
// ERROR_NOT_SUPPORTED for sort flags this platform does not sort by.
DWORD DefinitionFromInfo(const CEDBASEINFOEX& info, DWORD propertyCount, const CEPROPSPEC* properties,
                         DatabaseDefinition& definition);

// True for the value types a property may have.
bool KnownValueType(WORD type);

}  // namespace nimbrel::cedb
