#include "mapi/PropertyRecord.h"

#include "mapicode.h"
#include "mapitags.h"

#include "kernel/Unicode.h"
#include "mapi/Query.h"

namespace nimbrel::mapi {
namespace {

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

std::string SelectColumnsSql(const RecordLayout& layout)
{
    std::string sql = "SELECT ";
    for (std::size_t i = 0; i < layout.columns.size(); ++i)
        sql += (i ? ", " : "") + std::string(layout.columns[i].name);
    return sql + " FROM " + layout.table + " WHERE id = ?1";
}

}  // namespace

const RecordLayout MessageLayout = {"mapi_message", "mapi_message_prop", "message", MessageColumns};
const RecordLayout RecipientLayout = {"mapi_recipient", "mapi_recipient_prop", "recipient", RecipientColumns};

const FixedColumn* FindColumn(const RecordLayout& layout, ULONG tag)
{
    for (const auto& column : layout.columns) {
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
    {
        Query select(SelectColumnsSql(layout));
        select->Bind(1, id);
        if (!select->Step())
            return false;
        for (std::size_t i = 0; i < layout.columns.size(); ++i) {
            if (auto value = ColumnValue(*select, static_cast<int>(i), layout.columns[i].tag))
                properties.push_back(std::move(*value));
        }
    }
    Query extras(std::string("SELECT prop_id, type, value FROM ") + layout.extraTable + " WHERE " + layout.extraKey +
                 " = ?1 ORDER BY prop_id");
    extras->Bind(1, id);
    while (extras->Step()) {
        const ULONG tag = PROP_TAG(static_cast<ULONG>(extras->Int(1)), static_cast<ULONG>(extras->Int(0)));
        if (auto value = ColumnValue(*extras, 2, tag))
            properties.push_back(std::move(*value));
    }
    return true;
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
