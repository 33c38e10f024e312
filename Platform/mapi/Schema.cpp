/*
 * Hands device::EnsureSchema one SQL script that creates the message store's tables and fills in
 * two stores with six folders each. The ids in the script are fixed because other code computes
 * with them: stores 1 and 2 are EmailStoreId and SmsStoreId, and the folder ids must equal what
 * FolderIdOf returns. The functions of StoreData.cpp run EnsureStoreSchema ahead of their queries.
 */
#include "mapi/Schema.h"

#include "device/Database.h"

namespace nimbrel::mapi {

void EnsureStoreSchema()
{
    // A folder's id is (store - 1) * 6 + role + 1, so the Inbox (role 1) of store 2 gets 8; this
    // expression and FolderIdOf must change together. AUTOINCREMENT keeps the id of a deleted
    // message from going to a new one. The value columns declare no type, so SQLite keeps each
    // value in the type it was bound with. mapi_sms_sent.message is no foreign key, so a log row
    // can outlive its message.
    device::EnsureSchema("mapi", {
        R"sql(
CREATE TABLE mapi_store (
    id INTEGER PRIMARY KEY,
    name TEXT NOT NULL UNIQUE,
    transport TEXT NOT NULL);
CREATE TABLE mapi_folder (
    id INTEGER PRIMARY KEY,
    store INTEGER NOT NULL REFERENCES mapi_store(id),
    role INTEGER NOT NULL,
    name TEXT NOT NULL,
    UNIQUE (store, role));
INSERT INTO mapi_store (id, name, transport) VALUES (1, 'ActiveSync', 'ActiveSync'), (2, 'SMS', 'SMS');
INSERT INTO mapi_folder (id, store, role, name)
    SELECT (s.id - 1) * 6 + r.role + 1, s.id, r.role, r.name FROM mapi_store s,
        (SELECT 0 AS role, '' AS name UNION ALL SELECT 1, 'Inbox' UNION ALL SELECT 2, 'Outbox'
         UNION ALL SELECT 3, 'Sent Items' UNION ALL SELECT 4, 'Drafts' UNION ALL SELECT 5, 'Deleted Items') r;

CREATE TABLE mapi_message (
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    folder INTEGER NOT NULL REFERENCES mapi_folder(id),
    delivery_time INTEGER,
    modification_time INTEGER,
    message_class TEXT,
    subject TEXT,
    sender_name TEXT,
    sender_email TEXT,
    flags INTEGER,
    msg_status INTEGER,
    message_size INTEGER,
    submitted INTEGER NOT NULL DEFAULT 0,
    transport_error INTEGER);
CREATE INDEX mapi_message_by_delivery ON mapi_message (folder, delivery_time, id);
CREATE INDEX mapi_message_submitted ON mapi_message (submitted) WHERE submitted <> 0;

CREATE TABLE mapi_message_prop (
    message INTEGER NOT NULL REFERENCES mapi_message(id) ON DELETE CASCADE,
    prop_id INTEGER NOT NULL,
    type INTEGER NOT NULL,
    value,
    PRIMARY KEY (message, prop_id)) WITHOUT ROWID;

CREATE TABLE mapi_recipient (
    id INTEGER PRIMARY KEY,
    message INTEGER NOT NULL REFERENCES mapi_message(id) ON DELETE CASCADE,
    row_id INTEGER NOT NULL,
    display_name TEXT,
    addrtype TEXT,
    email TEXT,
    recipient_type INTEGER,
    UNIQUE (message, row_id));

CREATE TABLE mapi_recipient_prop (
    recipient INTEGER NOT NULL REFERENCES mapi_recipient(id) ON DELETE CASCADE,
    prop_id INTEGER NOT NULL,
    type INTEGER NOT NULL,
    value,
    PRIMARY KEY (recipient, prop_id)) WITHOUT ROWID;

CREATE TABLE mapi_named_prop (
    store INTEGER NOT NULL REFERENCES mapi_store(id),
    guid BLOB NOT NULL,
    kind INTEGER NOT NULL,
    name TEXT NOT NULL,
    prop_id INTEGER NOT NULL,
    UNIQUE (store, guid, kind, name),
    UNIQUE (store, prop_id));

CREATE TABLE mapi_sms_sent (
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    message INTEGER NOT NULL,
    number TEXT NOT NULL,
    name TEXT NOT NULL,
    text TEXT NOT NULL,
    unicode INTEGER NOT NULL,
    time INTEGER NOT NULL);
)sql",
    });
}

}  // namespace nimbrel::mapi
