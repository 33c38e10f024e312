/*
 * Stores the registry as two SQLite tables, keys linked to their parents and values linked to
 * their keys, and follows a path one folded name at a time. A KeyRef can outlive its row, so a
 * function that finds nothing checks whether the key itself still exists before it chooses the
 * error. Writers work inside a transaction and return early without committing when they refuse.
 * WriteValue and DeleteValue tell the observers only after the transaction's scope has ended.
 */
#include "registry/KeyStore.h"

#include <algorithm>

#include "winerror.h"

#include "device/Clock.h"
#include "device/Database.h"
#include "kernel/Unicode.h"
#include "registry/RegistryObserver.h"

namespace nimbrel::registry {
namespace {

using device::Statement;
using device::Transaction;

// The roots are rows with fixed ids and no parent; ids are never reused
// (AUTOINCREMENT), so the handle of a deleted key cannot come to name a key
// created later.
constexpr KeyId LastRootId = 3;

// These numbers must match the root rows inserted by EnsureRegistrySchema. The final 0 matches no
// row.
KeyId RootId(Root root)
{
    switch (root) {
    case Root::ClassesRoot:
        return 1;
    case Root::CurrentUser:
        return 2;
    case Root::LocalMachine:
        return 3;
    }
    return 0;
}

// Inserting the roots with ids 1 to 3 also moves the AUTOINCREMENT sequence to 3, so the first
// created key gets 4. DeleteKey relies on this when it takes any id up to LastRootId for a root.
void EnsureRegistrySchema()
{
    device::EnsureSchema("registry",
        {"CREATE TABLE reg_keys ("
         "  id INTEGER PRIMARY KEY AUTOINCREMENT,"
         "  parent INTEGER,"
         "  name TEXT NOT NULL,"          // as created
         "  folded TEXT NOT NULL,"        // case-folded, for lookups and order
         "  class TEXT NOT NULL DEFAULT '',"
         "  written_us INTEGER NOT NULL DEFAULT 0,"  // device time of the last change to its values
         "  UNIQUE (parent, folded));"
         "INSERT INTO reg_keys (id, parent, name, folded) VALUES"
         "  (1, NULL, 'HKEY_CLASSES_ROOT', 'hkey_classes_root'),"
         "  (2, NULL, 'HKEY_CURRENT_USER', 'hkey_current_user'),"
         "  (3, NULL, 'HKEY_LOCAL_MACHINE', 'hkey_local_machine');"
         "CREATE TABLE reg_values ("
         "  id INTEGER PRIMARY KEY AUTOINCREMENT,"
         "  key INTEGER NOT NULL,"
         "  name TEXT NOT NULL,"
         "  folded TEXT NOT NULL,"
         "  type INTEGER NOT NULL,"
         "  data BLOB NOT NULL,"
         "  UNIQUE (key, folded));"});
}

bool KeyExists(KeyId id)
{
    Statement read("SELECT 1 FROM reg_keys WHERE id = ?1");
    read.Bind(1, id);
    return read.Step();
}

// Separates the two reasons for an empty lookup: the key is there but lacks the item, or the key's
// own row is gone.
LONG MissingResult(KeyId key)
{
    return KeyExists(key) ? ERROR_FILE_NOT_FOUND : ERROR_KEY_DELETED;
}

// An empty path stands for the root, so no backslash is put in front: "" and "Software" give
// "Software", then adding "Apps" gives "Software\Apps".
std::u16string JoinPath(const std::u16string& path, const std::u16string& name)
{
    return path.empty() ? name : path + u'\\' + name;
}

// The child of parent with that name, or 0; its stored name goes to storedName.
KeyId FindChild(KeyId parent, std::u16string_view name, std::u16string& storedName)
{
    Statement read("SELECT id, name FROM reg_keys WHERE parent = ?1 AND folded = ?2");
    read.Bind(1, parent).Bind(2, FoldedName(name));
    if (!read.Step())
        return 0;
    // The caller may have asked for "SOFTWARE" where "Software" is stored; paths are built from
    // the stored form so that observers see one spelling.
    storedName = kernel::FromUtf8(read.Text(1));
    return read.Int(0);
}

// Called inside the caller's transaction, so the new time and the value change are committed
// together.
void TouchKey(KeyId key)
{
    Statement touch("UPDATE reg_keys SET written_us = ?2 WHERE id = ?1");
    touch.Bind(1, key).Bind(2, device::NowMicros()).Run();
}

// Expects the columns name, type, data in that order, as its callers select them.
StoredValue ValueOfRow(const Statement& row)
{
    StoredValue value;
    value.name = kernel::FromUtf8(row.Text(0));
    value.type = static_cast<DWORD>(row.Int(1));
    value.data = row.Blob(2);
    return value;
}

// Counts UTF-16 units without a terminator. The size of the stored UTF-8 would be wrong: "é" takes
// two bytes there but one unit here.
DWORD Utf16Length(const std::string& utf8)
{
    return static_cast<DWORD>(kernel::FromUtf8(utf8).size());
}

}  // namespace

KeyRef RootKey(Root root)
{
    return KeyRef{root, RootId(root), {}};
}

LONG FindKey(const KeyRef& base, const KeyPath& path, KeyRef& found)
{
    EnsureRegistrySchema();
    KeyRef current = base;
    for (const auto& name : path.Names()) {
        std::u16string storedName;
        const KeyId child = FindChild(current.id, name, storedName);
        // The error depends on base, not on the deepest key reached: a missing name anywhere in
        // the path gives ERROR_FILE_NOT_FOUND as long as base exists.
        if (!child)
            return MissingResult(base.id);
        current.id = child;
        current.path = JoinPath(current.path, storedName);
    }
    // With an empty path the loop has looked at nothing, so base still has to be checked.
    if (path.Empty() && !KeyExists(base.id))
        return ERROR_KEY_DELETED;
    found = std::move(current);
    return ERROR_SUCCESS;
}

LONG CreateKey(const KeyRef& base, const KeyPath& path, std::u16string_view className, bool mayCreate,
    KeyRef& result, bool& created)
{
    EnsureRegistrySchema();
    created = false;
    // All missing names are inserted in one transaction, so a failure halfway down leaves no
    // partial path behind.
    Transaction transaction;
    // The schema has no foreign key on parent, so without this check a new key could be inserted
    // below a deleted one and never be reached from a root.
    if (!KeyExists(base.id))
        return ERROR_KEY_DELETED;
    KeyRef current = base;
    const auto& names = path.Names();
    for (std::size_t i = 0; i < names.size(); ++i) {
        std::u16string storedName;
        if (const KeyId child = FindChild(current.id, names[i], storedName)) {
            current.id = child;
            current.path = JoinPath(current.path, storedName);
            continue;
        }
        // Reached only at the first missing name, so a path that exists in full still opens when
        // mayCreate is false.
        if (!mayCreate)
            return ERROR_ACCESS_DENIED;
        // If only A exists, creating "A\B\C" gives B an empty class and C the caller's class. A
        // last key that already exists keeps the class it has.
        const bool last = i + 1 == names.size();
        Statement insert("INSERT INTO reg_keys (parent, name, folded, class, written_us) VALUES (?1, ?2, ?3, ?4, ?5)");
        insert.Bind(1, current.id)
            .Bind(2, kernel::ToUtf8(names[i]))
            .Bind(3, FoldedName(names[i]))
            .Bind(4, last ? kernel::ToUtf8(className) : std::string())
            .Bind(5, device::NowMicros())
            .Run();
        current.id = device::LastInsertRowId();
        current.path = JoinPath(current.path, names[i]);
        // A new key has no children, so once one name is created all names after it are too. True
        // therefore means that the last key itself is new.
        created = true;
    }
    transaction.Commit();
    result = std::move(current);
    return ERROR_SUCCESS;
}

LONG DeleteKey(const KeyRef& base, const KeyPath& path)
{
    EnsureRegistrySchema();
    Transaction transaction;
    KeyRef target;
    // The lookup runs inside the transaction, so the key found is the one deleted.
    if (const LONG result = FindKey(base, path, target); result != ERROR_SUCCESS)
        return result;
    if (target.id <= LastRootId)
        return ERROR_ACCESS_DENIED;
    // Starts with the target's id and keeps adding the children of the ids gathered so far until
    // no more are found.
    constexpr const char* Tree =
        "WITH RECURSIVE tree(id) AS (SELECT ?1 UNION ALL SELECT k.id FROM reg_keys k JOIN tree ON k.parent = tree.id) ";
    // Values must go first. Each statement walks the tree again through reg_keys, and once those
    // rows are deleted the values of the subkeys could no longer be found.
    Statement values(std::string(Tree) + "DELETE FROM reg_values WHERE key IN tree");
    values.Bind(1, target.id).Run();
    Statement keys(std::string(Tree) + "DELETE FROM reg_keys WHERE id IN tree");
    keys.Bind(1, target.id).Run();
    transaction.Commit();
    return ERROR_SUCCESS;
}

LONG ReadValue(const KeyRef& key, std::u16string_view name, StoredValue& value)
{
    EnsureRegistrySchema();
    Statement read("SELECT name, type, data FROM reg_values WHERE key = ?1 AND folded = ?2");
    read.Bind(1, key.id).Bind(2, FoldedName(name));
    if (!read.Step())
        return MissingResult(key.id);
    value = ValueOfRow(read);
    return ERROR_SUCCESS;
}

LONG WriteValue(const KeyRef& key, std::u16string_view name, DWORD type, std::span<const std::uint8_t> data)
{
    EnsureRegistrySchema();
    // Declared outside the transaction's scope because the observers need it after the commit.
    std::u16string storedName;
    {
        Transaction transaction;
        if (!KeyExists(key.id))
            return ERROR_KEY_DELETED;
        {
            // A value written again keeps the name it was created with.
            Statement write("INSERT INTO reg_values (key, name, folded, type, data) VALUES (?1, ?2, ?3, ?4, ?5) "
                            "ON CONFLICT(key, folded) DO UPDATE SET type = excluded.type, data = excluded.data "
                            "RETURNING name");
            write.Bind(1, key.id)
                .Bind(2, kernel::ToUtf8(name))
                .Bind(3, FoldedName(name))
                .Bind(4, static_cast<std::int64_t>(type))
                .BindBlob(5, data.data(), data.size());
            // RETURNING gives the name kept in the row: writing "VOLUME" over "Volume" reports
            // "Volume". The update also keeps the row's id, so a rewritten value holds its place
            // in the enumeration.
            if (write.Step())
                storedName = kernel::FromUtf8(write.Text(0));
            // The block closes after this so that the statement is destroyed before the commit;
            // SQLite refuses to commit while a writing statement is unfinished.
            write.Run();
        }
        TouchKey(key.id);
        transaction.Commit();
    }
    // By now the change is committed, so an observer that reads the value finds the new data.
    NotifyRegistryObservers(key.root, key.path, storedName);
    return ERROR_SUCCESS;
}

LONG DeleteValue(const KeyRef& key, std::u16string_view name)
{
    EnsureRegistrySchema();
    std::u16string storedName;
    {
        Transaction transaction;
        bool deleted = false;
        {
            Statement erase("DELETE FROM reg_values WHERE key = ?1 AND folded = ?2 RETURNING name");
            erase.Bind(1, key.id).Bind(2, FoldedName(name));
            deleted = erase.Step();
            if (deleted)
                storedName = kernel::FromUtf8(erase.Text(0));
            erase.Run();
        }
        // When nothing was deleted, the key's time stays as it was and no observer is called.
        if (!deleted)
            return MissingResult(key.id);
        TouchKey(key.id);
        transaction.Commit();
    }
    NotifyRegistryObservers(key.root, key.path, storedName);
    return ERROR_SUCCESS;
}

LONG SubkeyAt(const KeyRef& key, DWORD index, SubkeyEntry& entry)
{
    EnsureRegistrySchema();
    // Each call runs the query afresh, so an index is a position in the current list. With A, B
    // and C, deleting A after reading index 0 makes index 1 return C, and B is passed over.
    Statement read("SELECT name, class, written_us FROM reg_keys WHERE parent = ?1 ORDER BY folded LIMIT 1 OFFSET ?2");
    read.Bind(1, key.id).Bind(2, static_cast<std::int64_t>(index));
    if (!read.Step())
        return KeyExists(key.id) ? ERROR_NO_MORE_ITEMS : ERROR_KEY_DELETED;
    entry.name = kernel::FromUtf8(read.Text(0));
    entry.className = kernel::FromUtf8(read.Text(1));
    entry.writtenMicros = read.Int(2);
    return ERROR_SUCCESS;
}

LONG ValueAt(const KeyRef& key, DWORD index, StoredValue& value)
{
    EnsureRegistrySchema();
    // Ids follow the order of first writing. A value that is deleted and written again gets a new
    // id and moves to the end.
    Statement read("SELECT name, type, data FROM reg_values WHERE key = ?1 ORDER BY id LIMIT 1 OFFSET ?2");
    read.Bind(1, key.id).Bind(2, static_cast<std::int64_t>(index));
    if (!read.Step())
        return KeyExists(key.id) ? ERROR_NO_MORE_ITEMS : ERROR_KEY_DELETED;
    value = ValueOfRow(read);
    return ERROR_SUCCESS;
}

LONG QueryKeyInfo(const KeyRef& key, KeyInfo& info)
{
    EnsureRegistrySchema();
    // Cleared first, because the maxima and counts below build on zero and a failed call must not
    // leave old figures.
    info = KeyInfo{};
    {
        Statement self("SELECT class, written_us FROM reg_keys WHERE id = ?1");
        self.Bind(1, key.id);
        if (!self.Step())
            return ERROR_KEY_DELETED;
        info.className = kernel::FromUtf8(self.Text(0));
        info.writtenMicros = self.Int(1);
    }
    Statement subkeys("SELECT name, class FROM reg_keys WHERE parent = ?1");
    subkeys.Bind(1, key.id);
    while (subkeys.Step()) {
        ++info.subkeys;
        info.maxSubkeyLength = std::max(info.maxSubkeyLength, Utf16Length(subkeys.Text(0)));
        info.maxClassLength = std::max(info.maxClassLength, Utf16Length(subkeys.Text(1)));
    }
    // For a blob, length(data) is its size in bytes, so the sizes are found without copying the
    // data out.
    Statement values("SELECT name, length(data) FROM reg_values WHERE key = ?1");
    values.Bind(1, key.id);
    while (values.Step()) {
        ++info.values;
        info.maxValueNameLength = std::max(info.maxValueNameLength, Utf16Length(values.Text(0)));
        info.maxValueSize = std::max(info.maxValueSize, static_cast<DWORD>(values.Int(1)));
    }
    return ERROR_SUCCESS;
}

LONG ListSubkeys(const KeyRef& key, std::vector<std::u16string>& names)
{
    EnsureRegistrySchema();
    names.clear();
    Statement read("SELECT name FROM reg_keys WHERE parent = ?1 ORDER BY folded");
    read.Bind(1, key.id);
    while (read.Step())
        names.push_back(kernel::FromUtf8(read.Text(0)));
    // Existence is checked only for an empty list: DeleteKey removes subkeys along with their
    // parent, so a listed subkey already shows that the key was there.
    if (names.empty() && !KeyExists(key.id))
        return ERROR_KEY_DELETED;
    return ERROR_SUCCESS;
}

LONG ListValues(const KeyRef& key, std::vector<StoredValue>& values)
{
    EnsureRegistrySchema();
    values.clear();
    Statement read("SELECT name, type, data FROM reg_values WHERE key = ?1 ORDER BY id");
    read.Bind(1, key.id);
    while (read.Step())
        values.push_back(ValueOfRow(read));
    // Deleting a key removes its values too, so only an empty result needs the extra check.
    if (values.empty() && !KeyExists(key.id))
        return ERROR_KEY_DELETED;
    return ERROR_SUCCESS;
}

void FlushStore()
{
    EnsureRegistrySchema();
    // A passive checkpoint does not wait for other readers or writers, so changes they hold back
    // can stay in the log after this returns.
    Statement checkpoint("PRAGMA wal_checkpoint(PASSIVE)");
    checkpoint.Run();
}

}  // namespace nimbrel::registry
