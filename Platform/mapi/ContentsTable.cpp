/*
 * Reads the messages of one folder as table rows through SQL built from the chosen columns and the
 * sort order. PlanColumns fixes the select list and where each value sits in it, Sort picks the
 * order, and PrepareSql joins the two, so it must run after either changes. Sorting by id or by
 * delivery time alone walks the index keys with a cursor: each query continues after the last row
 * seen. Any other order first loads the sorted ids and then reads the rows one by one. Fetch,
 * Position and MoveTo follow whichever mode Sort chose in keyset_.
 */
#include "mapi/ContentsTable.h"

#include <algorithm>
#include <limits>

#include "mapicode.h"
#include "mapitags.h"

#include "mapi/EntryId.h"
#include "mapi/MessageData.h"
#include "mapi/PropertyRecord.h"
#include "mapi/Query.h"

namespace nimbrel::mapi {
namespace {

// Starting points for the cursor: ascending phases begin at Smallest and descending ones at
// Largest, so the first query needs no separate form without a lower or upper bound.
constexpr std::int64_t Largest = std::numeric_limits<std::int64_t>::max();
constexpr std::int64_t Smallest = std::numeric_limits<std::int64_t>::min();

// Every select list starts with these, which the cursor and the computed
// columns need.
constexpr const char* BaseSelect = "m.id, m.delivery_time, m.folder";
// These positions mirror the order in BaseSelect; change them together. Both the row and the key
// statements start with that list, so StepKeyset can read id and time from either.
constexpr int IdIndex = 0;
constexpr int TimeIndex = 1;
constexpr int FolderIndex = 2;
constexpr int FirstPlannedIndex = 3;

// Used as long as no columns have been set.
constexpr ULONG DefaultColumns[] = {
    PR_ENTRYID,
    PR_INSTANCE_KEY,
    PR_MESSAGE_CLASS_W,
    PR_SUBJECT_W,
    PR_SENDER_NAME_W,
    PR_SENDER_EMAIL_ADDRESS_W,
    PR_MESSAGE_DELIVERY_TIME,
    PR_LAST_MODIFICATION_TIME,
    PR_MESSAGE_FLAGS,
    PR_MSG_STATUS,
    PR_MESSAGE_SIZE,
    PR_PARENT_ENTRYID,
};

// These three are all built from the message id, so sorting by one of them is sorting by m.id.
// Comparing only the property id ignores the type the caller put in the tag.
bool IsIdKey(ULONG tag)
{
    const ULONG id = PROP_ID(tag);
    return id == PROP_ID(PR_ENTRYID) || id == PROP_ID(PR_INSTANCE_KEY) || id == PROP_ID(PR_RECORD_KEY);
}

// A subquery tied to the outer row through m.id, so it works only in a statement that names
// mapi_message m. It gives NULL for a message without the property, which keeps the message in the
// result.
std::string ExtraValueSql(ULONG propId, const char* what)
{
    return std::string("(SELECT ") + what + " FROM mapi_message_prop p WHERE p.message = m.id AND p.prop_id = " +
           std::to_string(propId) + ")";
}

// The SQL value a sort key orders by; empty for a key that is the same for
// every message of a folder.
std::string SortExpression(ULONG tag)
{
    const ULONG id = PROP_ID(tag);
    if (IsIdKey(tag))
        return "m.id";
    if (id == PROP_ID(PR_PARENT_ENTRYID))
        return "m.folder";
    if (id == PROP_ID(PR_STORE_ENTRYID) || id == PROP_ID(PR_OBJECT_TYPE))
        return {};
    if (const FixedColumn* column = FindColumn(MessageLayout, tag))
        return std::string("m.") + column->name;
    return ExtraValueSql(id, "value");
}

}  // namespace

// The columns must be planned first, because Sort ends in PrepareSql, which needs the select list.
ContentsTable::ContentsTable(std::uint32_t store, std::uint32_t folder) : store_(store), folder_(folder)
{
    PlanColumns();
    Sort({});
}

void ContentsTable::PlanColumns()
{
    plan_.clear();
    selectList_ = BaseSelect;
    // Counts result columns in step with the text added to selectList_. A fixed column takes one
    // place and an extra property two, type and value: fixed, extra, fixed gives 3, 4 and 5, 6.
    // Computed columns take none.
    int next = FirstPlannedIndex;
    const std::vector<ULONG> tags = Columns() ? *Columns() : std::vector<ULONG>(std::begin(DefaultColumns), std::end(DefaultColumns));
    for (const ULONG tag : tags) {
        const ULONG id = PROP_ID(tag);
        if (id == PROP_ID(PR_ENTRYID) || id == PROP_ID(PR_RECORD_KEY)) {
            plan_.push_back({tag, Source::EntryId, 0, 0});
        } else if (id == PROP_ID(PR_INSTANCE_KEY)) {
            plan_.push_back({tag, Source::InstanceKey, 0, 0});
        } else if (id == PROP_ID(PR_PARENT_ENTRYID)) {
            plan_.push_back({tag, Source::ParentEntryId, 0, 0});
        } else if (id == PROP_ID(PR_STORE_ENTRYID)) {
            plan_.push_back({tag, Source::StoreEntryId, 0, 0});
        } else if (id == PROP_ID(PR_OBJECT_TYPE)) {
            plan_.push_back({tag, Source::ObjectType, 0, 0});
        } else if (const FixedColumn* column = FindColumn(MessageLayout, tag)) {
            plan_.push_back({tag, Source::Column, column->tag, next++});
            selectList_ += std::string(", m.") + column->name;
        } else {
            // For an extra property storedTag holds only the property id; RowOf adds the type that
            // is stored with the value.
            plan_.push_back({tag, Source::Extra, id, next});
            next += 2;
            selectList_ += ", " + ExtraValueSql(id, "type") + ", " + ExtraValueSql(id, "value");
        }
    }
}

// Leaves the phases, the cursor and the loaded ids alone, so a change of columns keeps the sort
// order and the position.
void ContentsTable::ColumnsChanged()
{
    PlanColumns();
    PrepareSql();
}

Row ContentsTable::RowOf(const device::Statement& statement) const
{
    const std::int64_t id = statement.Int(IdIndex);
    Row row;
    row.reserve(plan_.size());
    for (const auto& column : plan_) {
        std::optional<Property> stored;
        switch (column.source) {
        case Source::Column:
            stored = ColumnValue(statement, column.sqlIndex, column.storedTag);
            break;
        case Source::Extra:
            // The stored type is NULL when the message has no such property, and stored then stays
            // empty.
            if (!statement.IsNull(column.sqlIndex)) {
                const auto type = static_cast<ULONG>(statement.Int(column.sqlIndex));
                stored = ColumnValue(statement, column.sqlIndex + 1, PROP_TAG(type, column.storedTag));
            }
            break;
        case Source::EntryId:
            // Serves both PR_ENTRYID and PR_RECORD_KEY, so the tag is the requested one with its
            // type set to binary.
            stored = BinaryProperty(CHANGE_PROP_TYPE(column.tag, PT_BINARY), MessageEntryId(store_, id));
            break;
        case Source::InstanceKey:
            stored = BinaryProperty(PR_INSTANCE_KEY, MessageEntryId(store_, id));
            break;
        case Source::ParentEntryId:
            stored = BinaryProperty(PR_PARENT_ENTRYID,
                FolderEntryId(store_, static_cast<std::uint32_t>(statement.Int(FolderIndex))));
            break;
        case Source::StoreEntryId:
            stored = BinaryProperty(PR_STORE_ENTRYID, StoreEntryId(store_));
            break;
        case Source::ObjectType:
            stored = LongProperty(PR_OBJECT_TYPE, MAPI_MESSAGE);
            break;
        }
        // One entry is added for every planned column, with or without a value, so a row keeps the
        // order and number of the columns.
        row.push_back(Answer(column.tag, stored ? &*stored : nullptr));
    }
    return row;
}

// Parameters have fixed numbers: ?1 folder, ?2 last time, ?3 last id, ?4 limit. The keys statement
// differs only in its select list, so skipping with it lands exactly where reading rows would.
void ContentsTable::PrepareSql()
{
    for (auto& phase : phases_) {
        const std::string rest =
            " FROM mapi_message m WHERE m.folder = ?1 AND " + phase.condition + " ORDER BY " + phase.order + " LIMIT ?4";
        phase.rowsSql = "SELECT " + selectList_ + rest;
        phase.keysSql = std::string("SELECT ") + BaseSelect + rest;
    }
    rowByIdSql_ = "SELECT " + selectList_ + " FROM mapi_message m WHERE m.id = ?1 AND m.folder = ?2";
}

// Needs phases_ to be filled in already, since the cursor starts from the first phase's values.
void ContentsTable::ResetCursor()
{
    cursor_ = {};
    if (!phases_.empty()) {
        cursor_.lastTime = phases_.front().startTime;
        cursor_.lastId = phases_.front().startId;
    }
    idIndex_ = 0;
}

// Moves the cursor over up to count messages and hands each to visit. With 30 messages left in the
// first phase and a count of 50, the first query asks for 50 and gets 30, and the second phase is
// asked for the other 20.
template <typename Visit>
void ContentsTable::StepKeyset(ULONG count, bool keysOnly, Visit&& visit)
{
    ULONG done = 0;
    while (done < count && cursor_.phase < phases_.size()) {
        const Phase& phase = phases_[cursor_.phase];
        const ULONG wanted = count - done;
        ULONG got = 0;
        {
            Query select(keysOnly ? phase.keysSql : phase.rowsSql);
            select->Bind(1, static_cast<std::int64_t>(folder_));
            if (phase.usesTime)
                select->Bind(2, cursor_.lastTime);
            select->Bind(3, cursor_.lastId).Bind(4, static_cast<std::int64_t>(wanted));
            while (select->Step()) {
                // The cursor moves only after visit returns, so an exception from visit leaves it
                // in front of that message.
                visit(*select);
                cursor_.lastId = select->Int(IdIndex);
                if (phase.usesTime)
                    cursor_.lastTime = select->Int(TimeIndex);
                ++got;
                ++cursor_.position;
            }
        }
        done += got;
        // Fewer rows than asked for means the phase is used up. When a phase ends exactly at the
        // wanted count, the next call finds no rows in it and moves on then.
        if (got < wanted) {
            ++cursor_.phase;
            if (cursor_.phase < phases_.size()) {
                cursor_.lastTime = phases_[cursor_.phase].startTime;
                cursor_.lastId = phases_[cursor_.phase].startId;
            }
        }
    }
}

// Reads the order once and keeps it until the next Sort. Positions therefore stay stable while
// messages come and go, and a message added later does not appear in the list.
void ContentsTable::LoadIds()
{
    if (idsLoaded_)
        return;
    ids_.clear();
    Query select("SELECT m.id FROM mapi_message m WHERE m.folder = ?1 ORDER BY " + idOrder_);
    select->Bind(1, static_cast<std::int64_t>(folder_));
    while (select->Step())
        ids_.push_back(select->Int(0));
    idsLoaded_ = true;
}

void ContentsTable::Fetch(ULONG count, bool advance, std::vector<Row>& rows)
{
    if (keyset_) {
        // Reading always moves the cursor, so a fetch that must not advance puts the saved one
        // back.
        const Cursor saved = cursor_;
        StepKeyset(count, false, [&](const device::Statement& row) { rows.push_back(RowOf(row)); });
        if (!advance)
            cursor_ = saved;
        return;
    }
    LoadIds();
    std::size_t at = idIndex_;
    for (; at < ids_.size() && rows.size() < count; ++at) {
        Query select(rowByIdSql_);
        // The folder is checked as well as the id, so a message that now lies in another folder
        // gives no row.
        select->Bind(1, ids_[at]).Bind(2, static_cast<std::int64_t>(folder_));
        // A message deleted or moved since the ids were read is passed over.
        if (select->Step())
            rows.push_back(RowOf(*select));
    }
    // Ids that were passed over are included, so the position may advance by more than the number
    // of rows returned.
    if (advance)
        idIndex_ = at;
}

// Counted anew at every call, unlike the loaded id list, and capped to what a ULONG holds.
ULONG ContentsTable::Count()
{
    return static_cast<ULONG>(std::min<std::int64_t>(CountMessages(folder_), std::numeric_limits<ULONG>::max()));
}

ULONG ContentsTable::Position()
{
    return keyset_ ? cursor_.position : static_cast<ULONG>(idIndex_);
}

// A keyset cursor cannot jump, so it starts over and steps through the keys, which costs more the
// further the position lies. A position past the end stops at the end in both modes.
void ContentsTable::MoveTo(ULONG position)
{
    ResetCursor();
    if (!keyset_) {
        LoadIds();
        idIndex_ = std::min<std::size_t>(position, ids_.size());
        return;
    }
    StepKeyset(position, true, [](const device::Statement&) {});
}

HRESULT ContentsTable::Sort(const std::vector<SSortOrder>& keys)
{
    phases_.clear();
    idsLoaded_ = false;
    ids_.clear();
    // Only a single key can use the cursor; delivery time followed by another key goes through the
    // id list.
    const bool single = keys.size() == 1;
    const bool descending = single && keys[0].ulOrder == TABLE_SORT_DESCEND;
    if (keys.empty() || (single && IsIdKey(keys[0].ulPropTag))) {
        keyset_ = true;
        if (descending)
            phases_.push_back({"m.id < ?3", "m.id DESC", false, 0, Largest, {}, {}});
        else
            phases_.push_back({"m.id > ?3", "m.id ASC", false, 0, Smallest, {}, {}});
        PrepareSql();
        ResetCursor();
        return S_OK;
    }
    if (single && PROP_ID(keys[0].ulPropTag) == PROP_ID(PR_MESSAGE_DELIVERY_TIME)) {
        keyset_ = true;
        // Messages without a delivery time come last when newest first and
        // first when oldest first, as NULL sorts in device.db.
        const Phase withTime = descending
            ? Phase{"m.delivery_time IS NOT NULL AND (m.delivery_time, m.id) < (?2, ?3)",
                  "m.delivery_time DESC, m.id DESC", true, Largest, Largest, {}, {}}
            : Phase{"m.delivery_time IS NOT NULL AND (m.delivery_time, m.id) > (?2, ?3)",
                  "m.delivery_time ASC, m.id ASC", true, Smallest, Smallest, {}, {}};
        const Phase withoutTime = descending
            ? Phase{"m.delivery_time IS NULL AND m.id < ?3", "m.id DESC", false, 0, Largest, {}, {}}
            : Phase{"m.delivery_time IS NULL AND m.id > ?3", "m.id ASC", false, 0, Smallest, {}, {}};
        phases_ = descending ? std::vector<Phase>{withTime, withoutTime} : std::vector<Phase>{withoutTime, withTime};
        PrepareSql();
        ResetCursor();
        return S_OK;
    }
    keyset_ = false;
    idOrder_.clear();
    for (const auto& key : keys) {
        // Keys that are the same for every message of the folder order nothing.
        const std::string expression = SortExpression(key.ulPropTag);
        if (!expression.empty())
            idOrder_ += expression + (key.ulOrder == TABLE_SORT_DESCEND ? " DESC, " : " ASC, ");
    }
    // The id as last key makes the order definite when the others are equal, and completes the
    // clause after the trailing comma or when no key ordered anything.
    idOrder_ += "m.id ASC";
    PrepareSql();
    ResetCursor();
    return S_OK;
}

std::vector<ULONG> ContentsTable::CurrentColumns()
{
    return std::vector<ULONG>(std::begin(DefaultColumns), std::end(DefaultColumns));
}

// Lists the computed columns and the fixed ones of the message layout. Extra properties are not
// included, though they can be asked for by tag.
std::vector<ULONG> ContentsTable::AllColumns()
{
    std::vector<ULONG> tags = {PR_ENTRYID, PR_INSTANCE_KEY, PR_RECORD_KEY, PR_PARENT_ENTRYID, PR_STORE_ENTRYID,
        PR_OBJECT_TYPE};
    for (const auto& column : MessageLayout.columns)
        tags.push_back(column.tag);
    return tags;
}

}  // namespace nimbrel::mapi

