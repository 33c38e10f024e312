/*
 * Stores SMS texts as rows of mapi_message and reads them back as TextMessage values.
 * AddTextMessages opens one transaction and hands each text to AddOne, and ReceiveText is a
 * one-message call of the same path. Where the other party is kept depends on the folder: the
 * sender columns for the Inbox, a mapi_recipient row otherwise, so the insert and the listing
 * query must change together. Statements rely on EnsureStoreSchema having run first.
 */
#include "mapi/TextMessages.h"

#include "cemapi.h"

#include "device/Database.h"
#include "kernel/CivilTime.h"
#include "mapi/ContactNames.h"
#include "mapi/Query.h"
#include "mapi/StoredText.h"

namespace nimbrel::mapi {
namespace {

constexpr const char* SmsClass = "IPM.SMStext";

// A draft that is read gets MSGFLAG_READ, MSGFLAG_FROMME and MSGFLAG_UNSENT: 0x01 + 0x20 + 0x08 =
// 0x29. An unread Inbox text gets 0.
std::int64_t FlagsFor(const NewTextMessage& message)
{
    std::int64_t flags = message.read ? MSGFLAG_READ : 0;
    if (message.folder == FolderRole::Sent)
        flags |= MSGFLAG_FROMME;
    if (message.folder == FolderRole::Drafts)
        flags |= MSGFLAG_FROMME | MSGFLAG_UNSENT;
    return flags;
}

// Used for names, where NULL means there is none; TextColumn turns the NULL back into an empty
// string.
void BindText(device::Statement& statement, int index, const std::u16string& text)
{
    if (text.empty())
        statement.BindNull(index);
    else
        statement.Bind(index, EncodeText(text));
}

// Writes one or two rows and does not open a transaction itself: the caller's transaction is what
// keeps a message and its recipient together.
std::int64_t AddOne(const NewTextMessage& message)
{
    const bool inbox = message.folder == FolderRole::Inbox;
    const bool draft = message.folder == FolderRole::Drafts;
    const std::int64_t ticks = kernel::TicksFromMicros(message.timeUtcMicros);
    std::int64_t id = 0;
    {
        Query insert("INSERT INTO mapi_message (folder, delivery_time, modification_time, message_class, subject, "
                     "sender_name, sender_email, flags, msg_status, message_size) "
                     "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10)");
        insert->Bind(1, static_cast<std::int64_t>(FolderIdOf(SmsStoreId, message.folder)));
        // Exactly one of the two times is set. The listing falls back to modification_time when
        // delivery_time is NULL, so a draft still sorts by its own time.
        if (draft)
            insert->BindNull(2).Bind(3, ticks);
        else
            insert->Bind(2, ticks).BindNull(3);
        insert->Bind(4, SmsClass).Bind(5, EncodeText(message.text));
        if (inbox) {
            BindText(*insert, 6, message.name);
            insert->Bind(7, EncodeText(message.number));
        } else {
            insert->BindNull(6).BindNull(7);
        }
        insert->Bind(8, FlagsFor(message)).Bind(9, static_cast<std::int64_t>(MSGSTATUS_RECTYPE_SMS));
        // The size is in bytes of UTF-16, not characters: a text of 5 code units is stored as 10,
        // and a surrogate pair counts as 4.
        insert->Bind(10, static_cast<std::int64_t>(message.text.size() * sizeof(WCHAR)));
        insert->Run();
        // Read before the recipient is inserted, because that insert would replace the last row id
        // with its own.
        id = device::LastInsertRowId();
    }
    // The sender columns already hold the other party of an Inbox text, so it gets no recipient
    // row.
    if (inbox)
        return id;
    Query recipient("INSERT INTO mapi_recipient (message, row_id, display_name, addrtype, email, recipient_type) "
                    "VALUES (?1, 0, ?2, 'SMS', ?3, ?4)");
    recipient->Bind(1, id);
    BindText(*recipient, 2, message.name);
    recipient->Bind(3, EncodeText(message.number)).Bind(4, static_cast<std::int64_t>(MAPI_TO));
    recipient->Run();
    return id;
}

std::u16string TextColumn(const device::Statement& statement, int column)
{
    return statement.IsNull(column) ? std::u16string() : DecodeText(statement.Text(column));
}

}  // namespace

// The ids come back in the order of the input. An exception from any message leaves before Commit,
// so no part of the batch is committed; an empty span gives an empty result.
std::vector<std::int64_t> AddTextMessages(std::span<const NewTextMessage> messages)
{
    EnsureStoreSchema();
    std::vector<std::int64_t> ids;
    ids.reserve(messages.size());
    device::Transaction transaction;
    for (const auto& message : messages)
        ids.push_back(AddOne(message));
    transaction.Commit();
    return ids;
}

std::int64_t ReceiveText(std::u16string_view number, std::u16string_view text, std::int64_t timeUtcMicros, bool read)
{
    NewTextMessage message;
    message.folder = FolderRole::Inbox;
    message.number = number;
    // The name is looked up once and stored with the text, so the row itself keeps the name found
    // on arrival.
    message.name = ContactNameForNumber(number);
    message.text = text;
    message.timeUtcMicros = timeUtcMicros;
    message.read = read;
    return AddTextMessages({&message, 1}).front();
}

std::vector<TextMessage> ListTextMessages(std::optional<FolderRole> folder)
{
    EnsureStoreSchema();
    // The recipient comes from subqueries rather than a join, so a message with several recipients
    // still gives one row, showing the one with the highest row_id. Folders with role 0 are left
    // out, and the id breaks ties between equal times.
    Query select(
        "SELECT m.id, f.role, IFNULL(m.delivery_time, m.modification_time) AS time, m.sender_name, m.sender_email, "
        "(SELECT r.display_name FROM mapi_recipient r WHERE r.message = m.id ORDER BY r.row_id DESC LIMIT 1), "
        "(SELECT r.email FROM mapi_recipient r WHERE r.message = m.id ORDER BY r.row_id DESC LIMIT 1), "
        "m.subject, IFNULL(m.flags, 0), m.submitted, IFNULL(m.transport_error, 0) "
        "FROM mapi_message m JOIN mapi_folder f ON f.id = m.folder "
        "WHERE f.store = ?1 AND f.role <> 0 AND (?2 < 0 OR f.role = ?2) ORDER BY time DESC, m.id DESC");
    select->Bind(1, static_cast<std::int64_t>(SmsStoreId));
    // -1 switches the folder filter off through the test ?2 < 0, which works as long as no role is
    // negative.
    select->Bind(2, folder ? static_cast<std::int64_t>(*folder) : -1);
    std::vector<TextMessage> messages;
    while (select->Step()) {
        TextMessage message;
        message.id = select->Int(0);
        message.folder = static_cast<FolderRole>(select->Int(1));
        // When both time columns are NULL the optional stays empty rather than becoming time 0.
        if (!select->IsNull(2))
            message.timeUtcMicros = kernel::MicrosFromTicks(select->Int(2));
        message.senderName = TextColumn(*select, 3);
        message.senderNumber = TextColumn(*select, 4);
        message.recipientName = TextColumn(*select, 5);
        message.recipientNumber = TextColumn(*select, 6);
        message.text = TextColumn(*select, 7);
        message.read = (select->Int(8) & MSGFLAG_READ) != 0;
        message.submitted = select->Int(9) != 0;
        message.transportError = static_cast<HRESULT>(select->Int(10));
        messages.push_back(std::move(message));
    }
    return messages;
}

bool DeleteTextMessage(std::int64_t id)
{
    EnsureStoreSchema();
    // The subquery confines the delete to folders of the SMS store: the id of a message in another
    // store removes nothing and gives false.
    Query remove("DELETE FROM mapi_message WHERE id = ?1 AND folder IN (SELECT id FROM mapi_folder WHERE store = ?2)");
    remove->Bind(1, id).Bind(2, static_cast<std::int64_t>(SmsStoreId));
    remove->Run();
    return device::Changes() > 0;
}

}  // namespace nimbrel::mapi
