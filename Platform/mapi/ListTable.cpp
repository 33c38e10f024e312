/*
 * Answers table reads from a vector of rows, with position_ as the cursor that reading, seeking
 * and sorting share. Sorting reorders the rows themselves, so later fetches follow the new order.
 */
#include "mapi/ListTable.h"

#include <algorithm>

namespace nimbrel::mapi {

ListTable::ListTable(std::vector<Row> rows) : rows_(std::move(rows)) {}

void ListTable::Fetch(ULONG count, bool advance, std::vector<Row>& rows)
{
    ULONG at = position_;
    // Rows already in the output count towards the limit, and a cursor at the end adds none. With
    // columns set, each row gets one answer per column, in column order.
    for (; at < rows_.size() && rows.size() < count; ++at) {
        if (!Columns()) {
            rows.push_back(rows_[at]);
            continue;
        }
        Row row;
        row.reserve(Columns()->size());
        for (const ULONG tag : *Columns())
            row.push_back(Answer(tag, FindProperty(rows_[at], tag)));
        rows.push_back(std::move(row));
    }
    if (advance)
        position_ = at;
}

ULONG ListTable::Count()
{
    return static_cast<ULONG>(rows_.size());
}

void ListTable::MoveTo(ULONG position)
{
    position_ = std::min<ULONG>(position, Count());
}

HRESULT ListTable::Sort(const std::vector<SSortOrder>& keys)
{
    // The first key that differs decides; rows equal on all keys keep their earlier order.
    std::stable_sort(rows_.begin(), rows_.end(), [&](const Row& a, const Row& b) {
        for (const auto& key : keys) {
            const int order = CompareValues(FindProperty(a, key.ulPropTag), FindProperty(b, key.ulPropTag));
            if (order != 0)
                return key.ulOrder == TABLE_SORT_DESCEND ? order > 0 : order < 0;
        }
        return false;
    });
    // The old position would point at a different row after reordering.
    position_ = 0;
    return S_OK;
}

std::vector<ULONG> ListTable::CurrentColumns()
{
    std::vector<ULONG> tags;
    for (const auto& row : rows_) {
        for (const auto& property : row) {
            // Compared by id without type, so the first type met stands for the property.
            const bool known = std::any_of(tags.begin(), tags.end(),
                [&](ULONG tag) { return PROP_ID(tag) == PROP_ID(property.tag); });
            if (!known)
                tags.push_back(property.tag);
        }
    }
    return tags;
}

}  // namespace nimbrel::mapi
