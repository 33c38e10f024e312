/*
 * Keeps contacts as UTF-8 rows of one SQLite table and returns them as UTF-16 copies. Each public
 * function makes sure the schema exists before it does anything else, so none of them depends on
 * OpenContactStore having run first. FindContact and ListContacts share one column list and one
 * row decoder. A missing contact is an ordinary result, while running out of ids is an exception.
 */
#include "pim/ContactStore.h"

#include "device/Database.h"
#include "kernel/Unicode.h"

namespace nimbrel::pim {
namespace {

using device::Statement;

// Object ids start above the small numbers that a list index or a count
// could be mistaken for, and end where a 32-bit id ends.
constexpr std::int64_t FirstOid = 1001;
constexpr std::int64_t LastOid = 0xFFFFFFFF;

void EnsureContactsSchema()
{
    device::EnsureSchema("pim",
        {"CREATE TABLE pim_contacts ("
         "  oid INTEGER PRIMARY KEY AUTOINCREMENT,"  // AUTOINCREMENT: a removed id is never handed out again
         "  file_as TEXT NOT NULL,"
         "  mobile TEXT NOT NULL DEFAULT '',"
         "  home TEXT NOT NULL DEFAULT '',"
         "  work TEXT NOT NULL DEFAULT '');"
         // The sequence starts just below FirstOid.
         "INSERT INTO sqlite_sequence (name, seq) VALUES ('pim_contacts', 1000);"});
}

// Reads columns by position, so the order here must match the SELECT in Columns.
ContactRecord ReadRecord(const Statement& row)
{
    ContactRecord record;
    record.oid = static_cast<DWORD>(row.Int(0));
    record.fileAs = kernel::FromUtf8(row.Text(1));
    record.mobile = kernel::FromUtf8(row.Text(2));
    record.home = kernel::FromUtf8(row.Text(3));
    record.work = kernel::FromUtf8(row.Text(4));
    return record;
}

constexpr const char* Columns = "SELECT oid, file_as, mobile, home, work FROM pim_contacts";

}  // namespace

void OpenContactStore()
{
    EnsureContactsSchema();
}

DWORD AddContact(const ContactRecord& contact)
{
    EnsureContactsSchema();
    device::Transaction transaction;
    Statement insert("INSERT INTO pim_contacts (file_as, mobile, home, work) VALUES (?1, ?2, ?3, ?4)");
    insert.Bind(1, kernel::ToUtf8(contact.fileAs))
        .Bind(2, kernel::ToUtf8(contact.mobile))
        .Bind(3, kernel::ToUtf8(contact.home))
        .Bind(4, kernel::ToUtf8(contact.work))
        .Run();
    // The insert must run before its id is known, so the range is checked here, ahead of the
    // commit; an id outside it is never committed. This check is what lets ReadRecord narrow the
    // stored id to a DWORD without loss.
    const std::int64_t oid = device::LastInsertRowId();
    if (oid < FirstOid || oid > LastOid)
        throw device::DeviceError("the contacts store has used up its object ids");
    transaction.Commit();
    return static_cast<DWORD>(oid);
}

std::optional<ContactRecord> FindContact(DWORD oid)
{
    EnsureContactsSchema();
    Statement read(std::string(Columns) + " WHERE oid = ?1");
    read.Bind(1, static_cast<std::int64_t>(oid));
    if (!read.Step())
        return std::nullopt;
    return ReadRecord(read);
}

bool RemoveContact(DWORD oid)
{
    EnsureContactsSchema();
    Statement remove("DELETE FROM pim_contacts WHERE oid = ?1");
    remove.Bind(1, static_cast<std::int64_t>(oid)).Run();
    // Zero changed rows means the id named no contact.
    return device::Changes() > 0;
}

std::vector<ContactRecord> ListContacts()
{
    EnsureContactsSchema();
    // AUTOINCREMENT ids only rise, so ordering by oid gives the order of adding.
    Statement read(std::string(Columns) + " ORDER BY oid");
    std::vector<ContactRecord> contacts;
    while (read.Step())
        contacts.push_back(ReadRecord(read));
    return contacts;
}

}  // namespace nimbrel::pim
