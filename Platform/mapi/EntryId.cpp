/*
 * Builds and decodes the 40-byte entry ids that name stores, folders and messages. The typed
 * builders fill an EntryRef and hand it to MakeEntryId, which lays out the bytes; ParseEntryId
 * reads the same layout back and refuses what does not fit it. Both directions share the provider
 * bytes and the little-endian helpers, so a change to the layout has to be made on both sides.
 */
#include "mapi/EntryId.h"

#include <algorithm>
#include <array>

#include "mapicode.h"

namespace nimbrel::mapi {
namespace {

constexpr std::array<std::uint8_t, 16> Provider = {
    0x6E, 0x62, 0x72, 0x6C, 0x2D, 0x6D, 0x73, 0x67, 0x73, 0x74, 0x6F, 0x72, 0x65, 0x2D, 0x30, 0x31};

void PutLittleEndian(Bytes& bytes, std::size_t at, std::uint64_t value, int size)
{
    // The lowest byte goes first: store 258 becomes 02 01 00 00.
    for (int i = 0; i < size; ++i)
        bytes[at + i] = static_cast<std::uint8_t>(value >> (8 * i));
}

std::uint64_t GetLittleEndian(const std::uint8_t* bytes, int size)
{
    std::uint64_t value = 0;
    // Runs from the last byte down, so 02 01 00 00 gives 0, 0, 1 and then 1 * 256 + 2 = 258.
    for (int i = size; i-- > 0;)
        value = (value << 8) | bytes[i];
    return value;
}

}  // namespace

Bytes MakeEntryId(const EntryRef& ref)
{
    // The zero fill already covers the flags and bytes 21 to 23, which ParseEntryId requires to be
    // zero.
    Bytes bytes(EntryIdSize, 0);
    std::copy(Provider.begin(), Provider.end(), bytes.begin() + 4);
    bytes[20] = static_cast<std::uint8_t>(ref.kind);
    PutLittleEndian(bytes, 24, ref.store, 4);
    PutLittleEndian(bytes, 28, ref.kind == ObjectKind::Folder ? ref.folder : 0, 4);
    PutLittleEndian(bytes, 32, ref.kind == ObjectKind::Message ? static_cast<std::uint64_t>(ref.message) : 0, 8);
    return bytes;
}

Bytes StoreEntryId(std::uint32_t store)
{
    return MakeEntryId({ObjectKind::Store, store, 0, 0});
}

Bytes FolderEntryId(std::uint32_t store, std::uint32_t folder)
{
    return MakeEntryId({ObjectKind::Folder, store, folder, 0});
}

Bytes MessageEntryId(std::uint32_t store, std::int64_t message)
{
    return MakeEntryId({ObjectKind::Message, store, 0, message});
}

HRESULT ParseEntryId(ULONG size, const ENTRYID* id, EntryRef& out)
{
    if (!id || size != EntryIdSize)
        return MAPI_E_INVALID_ENTRYID;
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(id);
    if (bytes[0] || bytes[1] || bytes[2] || bytes[3] || !std::equal(Provider.begin(), Provider.end(), bytes + 4))
        return MAPI_E_INVALID_ENTRYID;
    if (bytes[21] || bytes[22] || bytes[23])
        return MAPI_E_INVALID_ENTRYID;
    const auto kind = bytes[20];
    if (kind < 1 || kind > 3)
        return MAPI_E_INVALID_ENTRYID;
    EntryRef ref;
    ref.kind = static_cast<ObjectKind>(kind);
    ref.store = static_cast<std::uint32_t>(GetLittleEndian(bytes + 24, 4));
    ref.folder = static_cast<std::uint32_t>(GetLittleEndian(bytes + 28, 4));
    ref.message = static_cast<std::int64_t>(GetLittleEndian(bytes + 32, 8));
    // Each comparison works both ways: a folder id needs a folder number, and the other kinds must
    // have zero there. A store id with folder 7 gives false == true and is refused.
    const bool folderFits = (ref.kind == ObjectKind::Folder) == (ref.folder != 0);
    const bool messageFits = (ref.kind == ObjectKind::Message) == (ref.message > 0);
    if (ref.store == 0 || !folderFits || !messageFits)
        return MAPI_E_INVALID_ENTRYID;
    // Written only on success, so a failed parse leaves the caller's value as it was.
    out = ref;
    return S_OK;
}

HRESULT ParseEntryId(const SBinary& id, EntryRef& out)
{
    return ParseEntryId(id.cb, reinterpret_cast<const ENTRYID*>(id.lpb), out);
}

Bytes ProviderId()
{
    return Bytes(Provider.begin(), Provider.end());
}

}  // namespace nimbrel::mapi
