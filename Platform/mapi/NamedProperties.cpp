/*
 * Keeps the table that maps a property name to its id within a store and reads it in both
 * directions. NamedPropertyId looks first without a transaction, so a known name costs one lookup,
 * and looks again inside the transaction before it picks a new id. No row is deleted here, so an
 * id does not pass to a second name. KeyText and NameOfPropertyId are inverses and must change
 * together.
 */
#include "mapi/NamedProperties.h"

#include <cstring>
#include <string>

#include "device/Database.h"
#include "mapi/Query.h"
#include "mapi/Schema.h"
#include "mapi/StoredText.h"

namespace nimbrel::mapi {
namespace {

// 0xFFFF is left out because MAPI reserves it as PROP_ID_INVALID.
constexpr ULONG LastNamedId = 0xFFFE;

// A number is kept as its decimal text, so that one unique key covers both kinds.
std::string KeyText(const PropertyName& name)
{
    return name.kind == MNID_ID ? std::to_string(name.number) : EncodeText(name.text);
}

// The kind is part of the search because the number 5 and the text "5" may share a key. The set is
// compared as the raw bytes of its GUID, the way the insert writes them.
std::optional<ULONG> Lookup(std::uint32_t store, const PropertyName& name)
{
    Query select("SELECT prop_id FROM mapi_named_prop WHERE store = ?1 AND guid = ?2 AND kind = ?3 AND name = ?4");
    select->Bind(1, static_cast<std::int64_t>(store)).BindBlob(2, &name.set, sizeof(GUID));
    select->Bind(3, static_cast<std::int64_t>(name.kind)).Bind(4, KeyText(name));
    if (!select->Step())
        return std::nullopt;
    return static_cast<ULONG>(select->Int(0));
}

}  // namespace

std::optional<ULONG> NamedPropertyId(std::uint32_t store, const PropertyName& name, bool create)
{
    EnsureStoreSchema();
    if (auto id = Lookup(store, name); id || !create)
        return id;
    // Another process may name the same property at the same moment: the
    // write transaction makes one of them create it and the other find it.
    device::Transaction transaction;
    if (auto id = Lookup(store, name))
        return id;
    ULONG next = MAPI_NAMED_PROP_FIRST;
    {
        // MAX gives a NULL row for a store without names, and next then stays at 0x8000. With
        // 0x8004 as the highest id, next becomes 0x8005.
        Query highest("SELECT MAX(prop_id) FROM mapi_named_prop WHERE store = ?1");
        highest->Bind(1, static_cast<std::int64_t>(store));
        if (highest->Step() && !highest->IsNull(0))
            next = static_cast<ULONG>(highest->Int(0)) + 1;
    }
    // After 0xFFFE the next id would be 0xFFFF, so the name gets none and nothing is written.
    if (next > LastNamedId)
        return std::nullopt;
    {
        Query insert("INSERT INTO mapi_named_prop (store, guid, kind, name, prop_id) VALUES (?1, ?2, ?3, ?4, ?5)");
        insert->Bind(1, static_cast<std::int64_t>(store)).BindBlob(2, &name.set, sizeof(GUID));
        insert->Bind(3, static_cast<std::int64_t>(name.kind)).Bind(4, KeyText(name));
        insert->Bind(5, static_cast<std::int64_t>(next));
        insert->Run();
    }
    // The id is returned only after the commit, so a caller does not hold an id that failed to be
    // stored.
    transaction.Commit();
    return next;
}

std::optional<PropertyName> NameOfPropertyId(std::uint32_t store, ULONG id)
{
    EnsureStoreSchema();
    Query select("SELECT guid, kind, name FROM mapi_named_prop WHERE store = ?1 AND prop_id = ?2");
    select->Bind(1, static_cast<std::int64_t>(store)).Bind(2, static_cast<std::int64_t>(id));
    if (!select->Step())
        return std::nullopt;
    PropertyName name;
    const auto guid = select->Blob(0);
    // A value of another length leaves the set all zeros; copying it would read too far or write
    // past the GUID.
    if (guid.size() == sizeof(GUID))
        std::memcpy(&name.set, guid.data(), sizeof(GUID));
    name.kind = static_cast<ULONG>(select->Int(1));
    const std::string key = select->Text(2);
    if (name.kind == MNID_ID)
        name.number = static_cast<LONG>(std::stoll(key));
    else
        name.text = DecodeText(key);
    return name;
}

}  // namespace nimbrel::mapi
