/*
 * Declares the tables and indexes for registrations and timed starts under the area name "notify".
 * The registration and wake-up functions call it before their first statement, so none of them
 * depends on another having run earlier.
 */
#include "notify/NotifySchema.h"

#include "device/Database.h"

namespace nimbrel::notify {

void EnsureNotifySchema()
{
    // NULL carries meaning in three columns: no condition in comparison, an absent value in
    // last_type, and a window registration in name_folded. UNIQUE lets NULL repeat, so only
    // application names must differ.
    device::EnsureSchema("notify", {
        "CREATE TABLE notify_registrations ("
        "  id INTEGER PRIMARY KEY,"
        "  kind TEXT NOT NULL CHECK (kind IN ('window', 'app')),"
        "  root INTEGER NOT NULL,"
        "  key_path TEXT NOT NULL,"
        "  key_folded TEXT NOT NULL,"
        "  value_name TEXT NOT NULL,"
        "  value_folded TEXT NOT NULL,"
        "  comparison INTEGER,"
        "  mask INTEGER NOT NULL,"
        "  target_text TEXT,"
        "  target_dword INTEGER NOT NULL,"
        "  message INTEGER NOT NULL,"
        "  hwnd INTEGER NOT NULL,"
        "  user_data INTEGER NOT NULL,"
        "  owner_pid INTEGER NOT NULL,"
        "  owner_start INTEGER NOT NULL,"
        "  name TEXT NOT NULL,"
        "  name_folded TEXT UNIQUE,"
        "  program TEXT NOT NULL,"
        "  class_name TEXT NOT NULL,"
        "  window_name TEXT NOT NULL,"
        "  flags INTEGER NOT NULL,"
        "  last_type INTEGER,"
        "  last_data BLOB);"
        "CREATE INDEX notify_registrations_watch ON notify_registrations (key_folded, value_folded, root);"
        "CREATE TABLE notify_wakeups ("
        "  program TEXT PRIMARY KEY,"
        "  path TEXT NOT NULL,"
        "  utc_us INTEGER NOT NULL);"
        "CREATE INDEX notify_wakeups_due ON notify_wakeups (utc_us);",
    });
}

}  // namespace nimbrel::notify
