/*
 * Reads stores and folders from device.db into plain structs. Each query first ensures the schema,
 * then steps a cached statement through Query, and StoreOf or FolderOf turns the current row into
 * a struct that owns its texts. The result therefore stays valid after Query resets the statement.
 */
#include "mapi/StoreData.h"

#include "mapi/Query.h"
#include "mapi/StoredText.h"

namespace nimbrel::mapi {
namespace {

// Columns are read by position: a SELECT used with this must list id, name, transport in that
// order.
StoreInfo StoreOf(const device::Statement& row)
{
    return {static_cast<std::uint32_t>(row.Int(0)), DecodeText(row.Text(1)), DecodeText(row.Text(2))};
}

// Expects the columns id, store, role, name in that order.
FolderInfo FolderOf(const device::Statement& row)
{
    return {static_cast<std::uint32_t>(row.Int(0)), static_cast<std::uint32_t>(row.Int(1)),
        static_cast<FolderRole>(row.Int(2)), DecodeText(row.Text(3))};
}

}  // namespace

std::vector<StoreInfo> ListStores()
{
    // The tables must exist before a statement that names them is prepared.
    EnsureStoreSchema();
    std::vector<StoreInfo> stores;
    Query select("SELECT id, name, transport FROM mapi_store ORDER BY id");
    while (select->Step())
        stores.push_back(StoreOf(*select));
    return stores;
}

std::optional<StoreInfo> FindStore(std::uint32_t id)
{
    EnsureStoreSchema();
    Query select("SELECT id, name, transport FROM mapi_store WHERE id = ?1");
    select->Bind(1, static_cast<std::int64_t>(id));
    if (!select->Step())
        return std::nullopt;
    return StoreOf(*select);
}

std::optional<StoreInfo> FindAccount(std::u16string_view name, bool byTransport)
{
    // Stores come in id order and the first match wins. Names are unique in the table but
    // transports are not, so of two stores with one transport the lower id is returned.
    for (auto& store : ListStores()) {
        if ((byTransport ? store.transport : store.name) == name)
            return store;
    }
    return std::nullopt;
}

std::optional<FolderInfo> FindFolder(std::uint32_t id)
{
    EnsureStoreSchema();
    Query select("SELECT id, store, role, name FROM mapi_folder WHERE id = ?1");
    select->Bind(1, static_cast<std::int64_t>(id));
    if (!select->Step())
        return std::nullopt;
    return FolderOf(*select);
}

std::vector<FolderInfo> ListChildFolders(std::uint32_t store)
{
    EnsureStoreSchema();
    std::vector<FolderInfo> folders;
    // Role 0 is the root itself and is left out. An unknown store gives an empty list, not an
    // error.
    Query select("SELECT id, store, role, name FROM mapi_folder WHERE store = ?1 AND role <> 0 ORDER BY role");
    select->Bind(1, static_cast<std::int64_t>(store));
    while (select->Step())
        folders.push_back(FolderOf(*select));
    return folders;
}

}  // namespace nimbrel::mapi
