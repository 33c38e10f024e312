/*
 * Keeps notification registrations as database rows and decides which of them a registry change
 * sets off. Adding one stores the watched value's present type and bytes as a baseline. Collecting
 * compares the value with that baseline, tests the condition and writes the new baseline back.
 * Keys, value names and application names are matched by case-folded copies, while rows give back
 * the original spelling. Window rows whose owner process has ended are deleted when a listing or a
 * collection meets them.
 */
#include "notify/RegistrationStore.h"

#include <cstring>

#include "device/Database.h"
#include "kernel/Unicode.h"
#include "notify/NotifySchema.h"
#include "registry/Registry.h"

namespace nimbrel::notify {
namespace {

using device::Statement;
using device::Transaction;

// Roots are stored as the platform's constant for them, which never changes.
std::int64_t RootNumber(registry::Root root)
{
    // The mask drops the sign extension of a 64-bit handle: HKEY_CURRENT_USER is stored as
    // 0x80000001, a positive number, and RootOfNumber widens it again.
    return static_cast<std::int64_t>(reinterpret_cast<std::uintptr_t>(registry::RootHandle(root)) & 0xFFFFFFFFu);
}

registry::Root RootOfNumber(std::int64_t number)
{
    // The constants are 32-bit numbers widened with their sign.
    const auto handle = reinterpret_cast<HKEY>(static_cast<std::intptr_t>(static_cast<std::int32_t>(number)));
    return registry::RootOfHandle(handle).value_or(registry::Root::CurrentUser);
}

std::string Folded(std::u16string_view text)
{
    return kernel::ToUtf8(kernel::FoldCase(text));
}

// The value as it is now; nothing when it does not exist.
std::optional<registry::RegistryValue> CurrentValue(const WatchedValue& watched)
{
    registry::RegistryValue value;
    const LONG result = registry::GetValue(watched.root, watched.keyPath, watched.valueName, value);
    // Only this code means absent. Other failures throw, so an unreadable value is not taken for a
    // deleted one and no baseline is overwritten with NULL.
    if (result == ERROR_FILE_NOT_FOUND)
        return std::nullopt;
    if (result != ERROR_SUCCESS)
        throw device::DeviceError("the watched value cannot be read (error " + std::to_string(result) + ")");
    return value;
}

// Fills two neighbouring parameters, type then data. A NULL type records that the value is absent,
// which differs from an existing value with no bytes, since that one keeps its type.
void BindValue(Statement& statement, int typeIndex, const std::optional<registry::RegistryValue>& value)
{
    if (!value) {
        statement.BindNull(typeIndex).BindNull(typeIndex + 1);
        return;
    }
    statement.Bind(typeIndex, static_cast<std::int64_t>(value->type))
        .BindBlob(typeIndex + 1, value->data.data(), value->data.size());
}

// Absent equals only absent, and the type counts as well as the bytes: REG_BINARY 01 00 00 00
// after REG_DWORD 1 is a change.
bool SameAsLast(const Statement& row, int typeColumn, const std::optional<registry::RegistryValue>& value)
{
    if (row.IsNull(typeColumn))
        return !value;
    if (!value || row.Int(typeColumn) != static_cast<std::int64_t>(value->type))
        return false;
    const std::size_t size = row.BlobSize(typeColumn + 1);
    // The size test comes first because an empty blob may have a null data pointer, which memcmp
    // must not be given.
    return size == value->data.size() && (size == 0 || std::memcmp(row.BlobData(typeColumn + 1), value->data.data(), size) == 0);
}

// RegistrationOfRow reads these by position, 0 for id to 18 for flags, so a column added or moved
// here must be changed there too.
constexpr const char* Columns =
    "id, kind, root, key_path, value_name, comparison, mask, target_text, target_dword, message, "
    "hwnd, user_data, owner_pid, owner_start, name, program, class_name, window_name, flags";
// CollectFirings appends last_type and last_data after the 19 columns above, which puts them at 19
// and 20.
constexpr int LastTypeColumn = 19;

Registration RegistrationOfRow(const Statement& row)
{
    Registration r;
    r.id = row.Int(0);
    r.kind = row.Text(1) == "app" ? NotificationKind::App : NotificationKind::Window;
    r.watched.root = RootOfNumber(row.Int(2));
    r.watched.keyPath = kernel::FromUtf8(row.Text(3));
    r.watched.valueName = kernel::FromUtf8(row.Text(4));
    // A NULL comparison leaves the condition empty. A NULL target text likewise stays apart from
    // an empty one.
    if (!row.IsNull(5)) {
        std::optional<std::u16string> text;
        if (!row.IsNull(7))
            text = kernel::FromUtf8(row.Text(7));
        r.condition = Condition(static_cast<REG_COMPARISONTYPE>(row.Int(5)), static_cast<DWORD>(row.Int(6)),
            std::move(text), static_cast<DWORD>(row.Int(8)));
    }
    r.message = static_cast<UINT>(row.Int(9));
    r.window = row.Int(10);
    r.userData = static_cast<DWORD>(row.Int(11));
    r.owner = {row.Int(12), row.Int(13)};
    r.name = kernel::FromUtf8(row.Text(14));
    r.program = kernel::FromUtf8(row.Text(15));
    r.className = kernel::FromUtf8(row.Text(16));
    r.windowName = kernel::FromUtf8(row.Text(17));
    r.flags = static_cast<DWORD>(row.Int(18));
    return r;
}

// A window registration whose process has ended: nobody can close it and its
// window is gone.
bool Orphaned(const Registration& registration)
{
    return registration.kind == NotificationKind::Window && !IsRunning(registration.owner);
}

// Gives the number only for a REG_DWORD of exactly four bytes. Deleted values, other types and odd
// sizes give 0, so a receiver cannot tell these from a stored 0.
WPARAM WParamOf(const std::optional<registry::RegistryValue>& value)
{
    if (!value || value->type != REG_DWORD || value->data.size() != sizeof(DWORD))
        return 0;
    DWORD number = 0;
    std::memcpy(&number, value->data.data(), sizeof number);
    return number;
}

}  // namespace

LONG AddRegistration(Registration& registration)
{
    EnsureNotifySchema();
    // The name check, the baseline and the insert share one transaction, so they describe the same
    // state of the database.
    Transaction transaction;
    const bool app = registration.kind == NotificationKind::App;
    if (app) {
        // Looking first turns a taken name into an error code; otherwise the UNIQUE column would
        // make the insert itself fail.
        Statement taken("SELECT 1 FROM notify_registrations WHERE name_folded = ?1");
        taken.Bind(1, Folded(registration.name));
        if (taken.Step())
            return ERROR_ALREADY_EXISTS;
    }
    // This baseline keeps the value already present from counting as a change: registered at 5, a
    // rewrite of 5 fires nothing, and 6 is the first change.
    const auto current = CurrentValue(registration.watched);
    Statement insert(
        "INSERT INTO notify_registrations (kind, root, key_path, key_folded, value_name, value_folded, "
        "comparison, mask, target_text, target_dword, message, hwnd, user_data, owner_pid, owner_start, "
        "name, name_folded, program, class_name, window_name, flags, last_type, last_data) "
        "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12, ?13, ?14, ?15, ?16, ?17, ?18, ?19, ?20, ?21, "
        "?22, ?23)");
    const auto& w = registration.watched;
    insert.Bind(1, app ? "app" : "window")
        .Bind(2, RootNumber(w.root))
        .Bind(3, kernel::ToUtf8(w.keyPath))
        .Bind(4, Folded(w.keyPath))
        .Bind(5, kernel::ToUtf8(w.valueName))
        .Bind(6, Folded(w.valueName));
    if (const auto& condition = registration.condition) {
        insert.Bind(7, static_cast<std::int64_t>(condition->Comparison()))
            .Bind(8, static_cast<std::int64_t>(condition->Mask()))
            .Bind(10, static_cast<std::int64_t>(condition->Dword()));
        if (condition->Text())
            insert.Bind(9, kernel::ToUtf8(*condition->Text()));
        else
            insert.BindNull(9);
    } else {
        // mask and target_dword are NOT NULL columns, so they get 0; the NULL comparison alone
        // marks the missing condition.
        insert.BindNull(7).Bind(8, 0).BindNull(9).Bind(10, 0);
    }
    insert.Bind(11, static_cast<std::int64_t>(registration.message))
        .Bind(12, registration.window)
        .Bind(13, static_cast<std::int64_t>(registration.userData))
        .Bind(14, registration.owner.pid)
        .Bind(15, registration.owner.start)
        .Bind(16, kernel::ToUtf8(registration.name));
    if (app)
        insert.Bind(17, Folded(registration.name));
    else
        insert.BindNull(17);
    insert.Bind(18, kernel::ToUtf8(registration.program))
        .Bind(19, kernel::ToUtf8(registration.className))
        .Bind(20, kernel::ToUtf8(registration.windowName))
        .Bind(21, static_cast<std::int64_t>(registration.flags));
    BindValue(insert, 22, current);
    insert.Run();
    // Must directly follow the insert, as another insert would replace the id.
    registration.id = device::LastInsertRowId();
    transaction.Commit();
    return ERROR_SUCCESS;
}

bool RemoveRegistration(std::int64_t id)
{
    EnsureNotifySchema();
    Statement erase("DELETE FROM notify_registrations WHERE id = ?1");
    erase.Bind(1, id).Run();
    return device::Changes() > 0;
}

// Reaches application registrations only: window rows hold NULL in name_folded, and NULL equals no
// name.
bool RemoveNamedRegistration(std::u16string_view name)
{
    EnsureNotifySchema();
    Statement erase("DELETE FROM notify_registrations WHERE name_folded = ?1");
    erase.Bind(1, Folded(name)).Run();
    return device::Changes() > 0;
}

std::vector<Registration> ListRegistrations()
{
    EnsureNotifySchema();
    Transaction transaction;
    std::vector<Registration> registrations;
    std::vector<std::int64_t> orphans;
    {
        Statement read(std::string("SELECT ") + Columns + " FROM notify_registrations ORDER BY id");
        while (read.Step()) {
            Registration registration = RegistrationOfRow(read);
            if (Orphaned(registration))
                orphans.push_back(registration.id);
            else
                registrations.push_back(std::move(registration));
        }
    }
    for (const auto id : orphans)
        RemoveRegistration(id);
    transaction.Commit();
    return registrations;
}

// Does not check owners, so true may rest on a window row whose process has ended; CollectFirings
// sorts that out.
bool IsWatched(const WatchedValue& value)
{
    EnsureNotifySchema();
    Statement read("SELECT 1 FROM notify_registrations WHERE key_folded = ?1 AND value_folded = ?2 AND root = ?3 "
                   "LIMIT 1");
    read.Bind(1, Folded(value.keyPath)).Bind(2, Folded(value.valueName)).Bind(3, RootNumber(value.root));
    return read.Step();
}

std::vector<Firing> CollectFirings(const WatchedValue& value)
{
    EnsureNotifySchema();
    Transaction transaction;
    // Read once, so that all rows of this pass are compared with, and updated to, the same value.
    const auto current = CurrentValue(value);
    std::vector<Firing> firings;
    std::vector<std::int64_t> changed;
    std::vector<std::int64_t> orphans;
    {
        Statement read(std::string("SELECT ") + Columns +
                       ", last_type, last_data FROM notify_registrations "
                       "WHERE key_folded = ?1 AND value_folded = ?2 AND root = ?3 ORDER BY id");
        read.Bind(1, Folded(value.keyPath)).Bind(2, Folded(value.valueName)).Bind(3, RootNumber(value.root));
        while (read.Step()) {
            Registration registration = RegistrationOfRow(read);
            if (Orphaned(registration)) {
                orphans.push_back(registration.id);
                continue;
            }
            if (SameAsLast(read, LastTypeColumn, current))
                continue;
            // Noted before the condition is tested, because an unmet change must also move the
            // baseline. With a condition of equal to 3, going from 1 to 2 fires nothing but stores
            // 2. The id is also taken before the registration is moved away below.
            changed.push_back(registration.id);
            const bool met = !registration.condition || registration.condition->IsMetBy(current ? &*current : nullptr);
            if (met)
                firings.push_back({std::move(registration), WParamOf(current)});
        }
    }
    for (const auto id : orphans)
        RemoveRegistration(id);
    for (const auto id : changed) {
        Statement update("UPDATE notify_registrations SET last_type = ?2, last_data = ?3 WHERE id = ?1");
        update.Bind(1, id);
        BindValue(update, 2, current);
        update.Run();
    }
    // Firings are handed out only after the commit, so a failure up to here delivers nothing.
    transaction.Commit();
    return firings;
}

}  // namespace nimbrel::notify
