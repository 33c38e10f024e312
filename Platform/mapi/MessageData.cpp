/*
 * Reads and changes message and recipient rows of device.db with short SQL statements.
 * LocateMessage and InsertMessage make sure the schema exists first; the other functions run on
 * its tables without that step. A recipient is one row, found by message and row id, that keeps
 * some properties in its own columns and others in mapi_recipient_prop, so adding and replacing
 * share one writer. No function here opens a transaction, so a recipient change of several
 * statements is whole only inside the caller's.
 */
#include "mapi/MessageData.h"

#include "mapitags.h"

#include "mapi/PropertyRecord.h"
#include "mapi/Query.h"
#include "mapi/Schema.h"

namespace nimbrel::mapi {
namespace {

// The row id lives in the row_id column, so a PR_ROWID among the caller's properties is passed
// over; written as a property it could contradict that column. Comparing ids alone skips it
// whatever its type.
void WriteRecipientProperties(std::int64_t recipient, const std::vector<Property>& properties)
{
    for (const auto& property : properties) {
        if (PROP_ID(property.tag) == PROP_ID(PR_ROWID))
            continue;
        WriteRecordProperty(RecipientLayout, recipient, property);
    }
}

// Turns a row id, which counts within one message, into the table's own id, to which the property
// records are tied.
std::optional<std::int64_t> RecipientId(std::int64_t message, LONG rowId)
{
    Query select("SELECT id FROM mapi_recipient WHERE message = ?1 AND row_id = ?2");
    select->Bind(1, message).Bind(2, static_cast<std::int64_t>(rowId));
    if (!select->Step())
        return std::nullopt;
    return select->Int(0);
}

}  // namespace

std::optional<MessagePlace> LocateMessage(std::int64_t id)
{
    EnsureStoreSchema();
    // The store comes from the folder row, so a message whose folder row is gone is not found
    // either.
    Query select("SELECT m.id, f.store, m.folder FROM mapi_message m JOIN mapi_folder f ON f.id = m.folder "
                 "WHERE m.id = ?1");
    select->Bind(1, id);
    if (!select->Step())
        return std::nullopt;
    return MessagePlace{select->Int(0), static_cast<std::uint32_t>(select->Int(1)),
        static_cast<std::uint32_t>(select->Int(2))};
}

std::int64_t InsertMessage(std::uint32_t folder)
{
    EnsureStoreSchema();
    Query insert("INSERT INTO mapi_message (folder, flags) VALUES (?1, ?2)");
    insert->Bind(1, static_cast<std::int64_t>(folder)).Bind(2, static_cast<std::int64_t>(MSGFLAG_UNSENT));
    insert->Run();
    // Must be read before another insert runs on the connection.
    return device::LastInsertRowId();
}

bool DeleteMessageIn(std::int64_t id, std::uint32_t folder)
{
    // The folder is tested in the same statement as the deletion, so a message that another
    // process has just moved is left alone and the change count of 0 gives false.
    Query remove("DELETE FROM mapi_message WHERE id = ?1 AND folder = ?2");
    remove->Bind(1, id).Bind(2, static_cast<std::int64_t>(folder));
    remove->Run();
    return device::Changes() > 0;
}

int DeleteSomeMessagesOf(std::uint32_t folder, std::int64_t lastId, int limit)
{
    // The limit sits in a subquery because SQLite takes LIMIT on a DELETE only when built for it.
    // With lastId read from LastMessageIdOf beforehand, messages that get higher ids during the
    // deletion stay out of it.
    Query remove("DELETE FROM mapi_message WHERE id IN "
                 "(SELECT id FROM mapi_message WHERE folder = ?1 AND id <= ?2 LIMIT ?3)");
    remove->Bind(1, static_cast<std::int64_t>(folder)).Bind(2, lastId).Bind(3, limit);
    remove->Run();
    return device::Changes();
}

std::int64_t LastMessageIdOf(std::uint32_t folder)
{
    // MAX over no rows still gives one row, holding NULL, which IFNULL turns into 0.
    Query select("SELECT IFNULL(MAX(id), 0) FROM mapi_message WHERE folder = ?1");
    select->Bind(1, static_cast<std::int64_t>(folder));
    return select->Step() ? select->Int(0) : 0;
}

std::int64_t CountMessages(std::uint32_t folder)
{
    Query count("SELECT COUNT(*) FROM mapi_message WHERE folder = ?1");
    count->Bind(1, static_cast<std::int64_t>(folder));
    return count->Step() ? count->Int(0) : 0;
}

std::int64_t CountUnreadMessages(std::uint32_t folder)
{
    // Bit 1 is MSGFLAG_READ. Flags of 8 (unsent) count as unread, flags of 9 as read, and missing
    // flags as unread.
    Query count("SELECT COUNT(*) FROM mapi_message WHERE folder = ?1 AND (IFNULL(flags, 0) & 1) = 0");
    count->Bind(1, static_cast<std::int64_t>(folder));
    return count->Step() ? count->Int(0) : 0;
}

std::vector<std::vector<Property>> ReadRecipients(std::int64_t message)
{
    std::vector<std::vector<Property>> recipients;
    for (auto& record : ReadChildRecords(RecipientLayout, message))
        recipients.push_back(std::move(record.properties));
    return recipients;
}

LONG AddRecipient(std::int64_t message, const std::vector<Property>& properties)
{
    LONG rowId = 0;
    {
        // The next row id is one above the highest in use: after removing 1 from 0, 1, 2 the next
        // is 3. With no recipients MAX is NULL, NULL + 1 stays NULL, and the first gets 0.
        Query next("SELECT IFNULL(MAX(row_id) + 1, 0) FROM mapi_recipient WHERE message = ?1");
        next->Bind(1, message);
        if (next->Step())
            rowId = static_cast<LONG>(next->Int(0));
    }
    Query insert("INSERT INTO mapi_recipient (message, row_id) VALUES (?1, ?2)");
    insert->Bind(1, message).Bind(2, static_cast<std::int64_t>(rowId));
    insert->Run();
    WriteRecipientProperties(device::LastInsertRowId(), properties);
    return rowId;
}

bool ReplaceRecipient(std::int64_t message, LONG rowId, const std::vector<Property>& properties)
{
    const auto recipient = RecipientId(message, rowId);
    if (!recipient)
        return false;
    {
        // The row itself stays, and with it the row id. Its property columns are emptied first, as
        // a property missing from the new set would otherwise keep its old value.
        Query clear("UPDATE mapi_recipient SET display_name = NULL, addrtype = NULL, email = NULL, "
                    "recipient_type = NULL WHERE id = ?1");
        clear->Bind(1, *recipient);
        clear->Run();
    }
    {
        // The same for the properties that are kept outside the row.
        Query clear("DELETE FROM mapi_recipient_prop WHERE recipient = ?1");
        clear->Bind(1, *recipient);
        clear->Run();
    }
    WriteRecipientProperties(*recipient, properties);
    return true;
}

bool RemoveRecipient(std::int64_t message, LONG rowId)
{
    Query remove("DELETE FROM mapi_recipient WHERE message = ?1 AND row_id = ?2");
    remove->Bind(1, message).Bind(2, static_cast<std::int64_t>(rowId));
    remove->Run();
    return device::Changes() > 0;
}

void RemoveAllRecipients(std::int64_t message)
{
    // Row ids start again at 0 afterwards, since AddRecipient counts from the rows that remain.
    Query remove("DELETE FROM mapi_recipient WHERE message = ?1");
    remove->Bind(1, message);
    remove->Run();
}

void MarkSubmitted(std::int64_t message)
{
    // An id that matches no message changes nothing and is not reported.
    Query update("UPDATE mapi_message SET submitted = 1, transport_error = NULL WHERE id = ?1");
    update->Bind(1, message);
    update->Run();
}

}  // namespace nimbrel::mapi
