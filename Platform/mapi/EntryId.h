// Entry ids of the store's objects. Every id is 40 bytes:
//   0..3   flags (zero: a long-term id)
//   4..19  the store provider's id, which tells our ids from anyone else's
//   20     the kind of object: 1 store, 2 folder, 3 message
//   21..23 zero
//   24..27 the store (little-endian)
//   28..31 the folder, for a folder id (zero otherwise)
//   32..39 the message, for a message id (zero otherwise)
// A message keeps its id when it moves to another folder; message rows are
// never renumbered, so an id never comes to name another message.
#pragma once

#include <cstdint>

#include "mapidefs.h"

#include "mapi/Property.h"

namespace nimbrel::mapi {

enum class ObjectKind : std::uint8_t { Store = 1, Folder = 2, Message = 3 };

struct EntryRef {
    ObjectKind kind = ObjectKind::Store;
    std::uint32_t store = 0;
    std::uint32_t folder = 0;
    std::int64_t message = 0;
};

constexpr ULONG EntryIdSize = 40;

Bytes MakeEntryId(const EntryRef& ref);
Bytes StoreEntryId(std::uint32_t store);
Bytes FolderEntryId(std::uint32_t store, std::uint32_t folder);
Bytes MessageEntryId(std::uint32_t store, std::int64_t message);

// MAPI_E_INVALID_ENTRYID for anything that is not one of our ids (a null
// pointer with a size included); whether the object exists is not checked.
HRESULT ParseEntryId(ULONG size, const ENTRYID* id, EntryRef& out);
HRESULT ParseEntryId(const SBinary& id, EntryRef& out);

// The provider id in PR_MDB_PROVIDER.
Bytes ProviderId();

}  // namespace nimbrel::mapi
