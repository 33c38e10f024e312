// The order of one sort order of a database: records compared key by key,
// by the key's value type. A record that lacks a key's property sorts after
// those that have it (before them with CEDB_SORT_UNKNOWNFIRST), in either
// direction. Strings compare by UTF-16 code units, after simple case folding
// with CEDB_SORT_CASEINSENSITIVE.
#pragma once

#include <vector>

#include "cedb/DatabaseDefinition.h"

namespace nimbrel::cedb {

class Record;

class RecordOrder {
public:
    // No keys: every record compares equal, which keeps the written order.
    RecordOrder() = default;
    explicit RecordOrder(const SortOrder& order) : keys_(order.keys) {}

    bool Empty() const { return keys_.empty(); }
    // Negative, zero or positive as a sorts before, with or after b.
    int Compare(const Record& a, const Record& b) const;

private:
    std::vector<SortKey> keys_;
};

}  // namespace nimbrel::cedb
