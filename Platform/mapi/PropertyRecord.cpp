/*
 * Builds and runs the SQL that moves the properties of a message or recipient between device.db
 * and Property values. FindColumn steers writes and removals: an id with a fixed column goes to
 * the record's own row, any other to the extra table, keyed by record and property id. Reads take
 * both, fixed columns first, from statement texts built once per layout. A caller runs FitColumn
 * before WriteRecordProperty, since a column keeps no note of the type written to it.
 */
#include "mapi/PropertyRecord.h"

#include <algorithm>

#include "mapicode.h"
#include "mapitags.h"

#include "kernel/Unicode.h"
#include "mapi/Query.h"

namespace nimbrel::mapi {
namespace {

// An entry's position is also its result column in the reading statements, and its tag gives the
// type the value is read in. An id added here is no longer written to or removed from the extra
// table, while rows already there would still be read, so they have to move into the column.
constexpr FixedColumn MessageColumns[] = {
    {PR_MESSAGE_DELIVERY_TIME, "delivery_time"},
    {PR_LAST_MODIFICATION_TIME, "modification_time"},
    {PR_MESSAGE_CLASS_W, "message_class"},
    {PR_SUBJECT_W, "subject"},
    {PR_SENDER_NAME_W, "sender_name"},
    {PR_SENDER_EMAIL_ADDRESS_W, "sender_email"},
    {PR_MESSAGE_FLAGS, "flags"},
    {PR_MSG_STATUS, "msg_status"},
    {PR_MESSAGE_SIZE, "message_size"},
};

constexpr FixedColumn RecipientColumns[] = {
    {PR_ROWID, "row_id"},
    {PR_DISPLAY_NAME_W, "display_name"},
    {PR_ADDRTYPE_W, "addrtype"},
    {PR_EMAIL_ADDRESS_W, "email"},
    {PR_RECIPIENT_TYPE, "recipient_type"},
};

std::string ColumnList(const RecordLayout& layout)
{
    std::string list;
    for (std::size_t i = 0; i < layout.columns.size(); ++i)
        list += (i ? ", " : "") + std::string(layout.columns[i].name);
    return list;
}

// The reading statements of a layout, made once.
struct LayoutSql {
    std::string select;  // ?1 the record
    std::string extras;  // ?1 the record
    // Both child statements stay empty for a layout without a parentKey, so ReadChildRecords needs
    // a layout that has one.
    std::string childSelect;  // ?1 the parent: (id, has extras, columns...)
    std::string childExtras;  // ?1 the parent: (record, prop_id, type, value)

    explicit LayoutSql(const RecordLayout& layout)
    {
        const std::string extra = layout.extraTable;
        const std::string key = layout.extraKey;
        select = "SELECT " + ColumnList(layout) + " FROM " + layout.table + " WHERE id = ?1";
        extras = "SELECT prop_id, type, value FROM " + extra + " WHERE " + key + " = ?1 ORDER BY prop_id";
        if (layout.parentKey) {
            // Whether a record has extra properties comes with it, so that
            // the common record without any costs one statement.
            childSelect = "SELECT id, EXISTS (SELECT 1 FROM " + extra + " p WHERE p." + key + " = r.id), " +
                          ColumnList(layout) + " FROM " + layout.table + " r WHERE " + layout.parentKey +
                          " = ?1 ORDER BY " + layout.childOrder;
            childExtras = "SELECT p." + key + ", p.prop_id, p.type, p.value FROM " + extra + " p JOIN " + layout.table +
                          " r ON r.id = p." + key + " WHERE r." + layout.parentKey + " = ?1 ORDER BY p." + key +
                          ", p.prop_id";
        }
    }
};

const LayoutSql& SqlOf(const RecordLayout& layout);

// The prop_id, type and value start at result column first: 0 for a single record, 1 when the
// owner's id comes before them. Id 0x3001 with type 0x001F makes tag 0x3001001F. A NULL value adds
// nothing.
void ReadExtras(device::Statement& statement, int first, std::vector<Property>& properties)
{
    const ULONG tag = PROP_TAG(static_cast<ULONG>(statement.Int(first + 1)), static_cast<ULONG>(statement.Int(first)));
    if (auto value = ColumnValue(statement, first + 2, tag))
        properties.push_back(std::move(*value));
}

}  // namespace

const RecordLayout MessageLayout = {"mapi_message", "mapi_message_prop", "message", MessageColumns, nullptr, nullptr};
const RecordLayout RecipientLayout = {
    "mapi_recipient", "mapi_recipient_prop", "recipient", RecipientColumns, "message", "row_id"};

namespace {

// Layouts are told apart by address, so a copy of MessageLayout would get the recipient
// statements, and a further layout needs its own static and branch here.
const LayoutSql& SqlOf(const RecordLayout& layout)
{
    static const LayoutSql message(MessageLayout);
    static const LayoutSql recipient(RecipientLayout);
    return &layout == &MessageLayout ? message : recipient;
}

}  // namespace

const FixedColumn* FindColumn(const RecordLayout& layout, ULONG tag)
{
    for (const auto& column : layout.columns) {
        // Ids are compared without their types, so a PT_STRING8 subject finds the PT_UNICODE
        // column instead of being kept a second time in the extra table.
        if (PROP_ID(column.tag) == PROP_ID(tag))
            return &column;
    }
    return nullptr;
}

HRESULT FitColumn(const FixedColumn& column, Property& value)
{
    const ULONG wanted = PROP_TYPE(column.tag);
    const ULONG have = PROP_TYPE(value.tag);
    if (wanted == PT_UNICODE && have == PT_STRING8) {
        // The tag has to change along with the text: a subject tagged 0x0037001E leaves as
        // 0x0037001F, whose value is looked for in text and not in narrow.
        value.text = kernel::FromUtf8(value.narrow);
        value.narrow.clear();
        value.tag = column.tag;
        return S_OK;
    }
    return wanted == have ? S_OK : MAPI_E_INVALID_TYPE;
}

bool ReadRecord(const RecordLayout& layout, std::int64_t id, std::vector<Property>& properties)
{
    properties.clear();
    const LayoutSql& sql = SqlOf(layout);
    {
        Query select(sql.select);
        select->Bind(1, id);
        if (!select->Step())
            return false;
        for (std::size_t i = 0; i < layout.columns.size(); ++i) {
            // A NULL column is left out, so an absent property is a missing entry and not an empty
            // value.
            if (auto value = ColumnValue(*select, static_cast<int>(i), layout.columns[i].tag))
                properties.push_back(std::move(*value));
        }
    }
    Query extras(sql.extras);
    extras->Bind(1, id);
    while (extras->Step())
        ReadExtras(*extras, 0, properties);
    return true;
}

std::vector<StoredRecord> ReadChildRecords(const RecordLayout& layout, std::int64_t parent)
{
    std::vector<StoredRecord> records;
    bool anyExtras = false;
    {
        Query select(SqlOf(layout).childSelect);
        select->Bind(1, parent);
        while (select->Step()) {
            StoredRecord record{select->Int(0), {}};
            anyExtras |= select->Int(1) != 0;
            for (std::size_t i = 0; i < layout.columns.size(); ++i) {
                if (auto value = ColumnValue(*select, static_cast<int>(i + 2), layout.columns[i].tag))
                    record.properties.push_back(std::move(*value));
            }
            records.push_back(std::move(record));
        }
    }
    if (!anyExtras)
        return records;
    Query extras(SqlOf(layout).childExtras);
    extras->Bind(1, parent);
    while (extras->Step()) {
        const std::int64_t owner = extras->Int(0);
        // These rows come sorted by record id while records follow the layout's order, so each row
        // looks up its owner instead of walking both lists in step.
        const auto at = std::find_if(records.begin(), records.end(), [&](const StoredRecord& r) { return r.id == owner; });
        if (at != records.end())
            ReadExtras(*extras, 1, at->properties);
    }
    return records;
}

void WriteRecordProperty(const RecordLayout& layout, std::int64_t id, const Property& property)
{
    if (const FixedColumn* column = FindColumn(layout, property.tag)) {
        Query update(std::string("UPDATE ") + layout.table + " SET " + column->name + " = ?2 WHERE id = ?1");
        update->Bind(1, id);
        BindValue(*update, 2, property);
        update->Run();
        return;
    }
    // The conflict key leaves out the type, so writing an id again with another type replaces type
    // and value together, and a record keeps one value per property id. The clause needs a unique
    // index over the two key columns.
    Query upsert(std::string("INSERT INTO ") + layout.extraTable + " (" + layout.extraKey +
                 ", prop_id, type, value) VALUES (?1, ?2, ?3, ?4) ON CONFLICT (" + layout.extraKey +
                 ", prop_id) DO UPDATE SET type = excluded.type, value = excluded.value");
    upsert->Bind(1, id).Bind(2, static_cast<std::int64_t>(PROP_ID(property.tag)));
    upsert->Bind(3, static_cast<std::int64_t>(PROP_TYPE(property.tag)));
    BindValue(*upsert, 4, property);
    upsert->Run();
}

bool DeleteRecordProperty(const RecordLayout& layout, std::int64_t id, ULONG tag)
{
    if (const FixedColumn* column = FindColumn(layout, tag)) {
        // The IS NOT NULL test keeps a row whose column is already empty out of the update;
        // without it the row would count as changed and the caller would be told that something
        // was removed.
        Query clear(std::string("UPDATE ") + layout.table + " SET " + column->name + " = NULL WHERE id = ?1 AND " +
                    column->name + " IS NOT NULL");
        clear->Bind(1, id);
        clear->Run();
        return device::Changes() > 0;
    }
    Query remove(std::string("DELETE FROM ") + layout.extraTable + " WHERE " + layout.extraKey +
                 " = ?1 AND prop_id = ?2");
    remove->Bind(1, id).Bind(2, static_cast<std::int64_t>(PROP_ID(tag)));
    remove->Run();
    return device::Changes() > 0;
}

}  // namespace nimbrel::mapi
