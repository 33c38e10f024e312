/*
 * Presents one stored message through IMessage, with the database as the only holder of its
 * content. The object keeps just the message's place and blank_, which marks a newly created
 * message that nothing has yet given a reason to keep. Most operations first call CurrentPlace, so
 * a message deleted meanwhile is noticed. Writes go to the database at once; saving only clears
 * blank_, and releasing a message that is still blank deletes its row.
 */
#include "mapi/Message.h"

#include "mapicode.h"
#include "mapitags.h"

#include "device/Database.h"
#include "mapi/EntryId.h"
#include "mapi/ListTable.h"
#include "mapi/PropertyRecord.h"
#include "mapi/Query.h"

namespace nimbrel::mapi {
namespace {

// The flags SetReadFlag accepts. Of these only CLEAR_READ_FLAG and GENERATE_RECEIPT_ONLY change
// what it does; the others are taken without effect.
constexpr ULONG ReadFlagFlags = SUPPRESS_RECEIPT | CLEAR_READ_FLAG | GENERATE_RECEIPT_ONLY | CLEAR_RN_PENDING |
                                CLEAR_NRN_PENDING | MAPI_DEFERRED_ERRORS;

// Names the properties a caller may neither set nor delete. The id is compared without the type,
// so a write under another type is refused as well.
bool IsComputed(ULONG tag)
{
    switch (PROP_ID(tag)) {
    case PROP_ID(PR_ENTRYID):
    case PROP_ID(PR_RECORD_KEY):
    case PROP_ID(PR_INSTANCE_KEY):
    case PROP_ID(PR_PARENT_ENTRYID):
    case PROP_ID(PR_STORE_ENTRYID):
    case PROP_ID(PR_STORE_RECORD_KEY):
    case PROP_ID(PR_OBJECT_TYPE):
    case PROP_ID(PR_HASATTACH):
        return true;
    default:
        return false;
    }
}

// Named properties have ids from 0x8000 up; StoreProperties treats them differently when it
// decides whether a message is still blank.
bool IsNamed(ULONG tag)
{
    return PROP_ID(tag) >= MAPI_NAMED_PROP_FIRST;
}

// A recipient entry as properties; PT_ERROR and PT_NULL values are passed over.
HRESULT ReadEntry(const ADRENTRY& entry, std::vector<Property>& properties)
{
    // A null array is accepted only with a count of zero, which gives an empty entry.
    if (entry.cValues && !entry.rgPropVals)
        return MAPI_E_INVALID_PARAMETER;
    for (ULONG i = 0; i < entry.cValues; ++i) {
        const ULONG type = PROP_TYPE(entry.rgPropVals[i].ulPropTag);
        if (type == PT_ERROR || type == PT_NULL)
            continue;
        Property value;
        if (const HRESULT result = ReadCallerValue(entry.rgPropVals[i], value); FAILED(result))
            return result;
        // A value with a fixed recipient column must fit that column, and one that does not fails
        // the whole entry; other properties are kept as read.
        if (const FixedColumn* column = FindColumn(RecipientLayout, value.tag)) {
            if (const HRESULT result = FitColumn(*column, value); FAILED(result))
                return result;
        }
        properties.push_back(std::move(value));
    }
    return S_OK;
}

// Gives nothing when the row id is missing or has another type. ModifyRecipients checks this for
// every entry before it dereferences the result.
std::optional<LONG> RowIdOf(const std::vector<Property>& properties)
{
    const Property* rowId = FindProperty(properties, PR_ROWID);
    if (!rowId || PROP_TYPE(rowId->tag) != PT_LONG)
        return std::nullopt;
    return static_cast<LONG>(rowId->integer);
}

}  // namespace

// A created message starts blank and is removed on release unless a later call clears the flag; an
// opened one is never removed that way.
Message::Message(MessagePlace place, bool created) : place_(place), blank_(created) {}

Message::~Message()
{
    if (!blank_)
        return;
    // An exception leaving a destructor would end the program, so a failing delete is swallowed.
    try {
        Query remove("DELETE FROM mapi_message WHERE id = ?1");
        remove->Bind(1, place_.id);
        remove->Run();
    } catch (...) {
        // The empty message stays; nothing can be reported from a release.
    }
}

bool Message::Offers(REFIID iid) const
{
    return iid == IID_IMessage || iid == IID_IMAPIProp;
}

// Looks the message up afresh, because the folder in place_ may be out of date. A message moved
// within its store is still found and reported with its new folder; one now in another store
// counts as deleted. place_ itself stays unchanged.
HRESULT Message::CurrentPlace(MessagePlace& place) const
{
    const auto found = LocateMessage(place_.id);
    if (!found || found->store != place_.store)
        return MAPI_E_OBJECT_DELETED;
    place = *found;
    return S_OK;
}

HRESULT Message::LoadProperties(const std::vector<ULONG>*, std::vector<Property>& properties)
{
    // One read transaction covers both lookups, so the folder and the stored record come from the
    // same state of the database. The list of wanted tags is ignored and everything is loaded.
    device::ReadTransaction snapshot;
    MessagePlace place;
    if (const HRESULT result = CurrentPlace(place); FAILED(result))
        return result;
    std::vector<Property> stored;
    if (!ReadRecord(MessageLayout, place.id, stored))
        return MAPI_E_OBJECT_DELETED;
    const Bytes self = MessageEntryId(place.store, place.id);
    // The same bytes serve as entry id, record key and instance key. PR_HASATTACH is fixed at
    // FALSE, in step with the empty table from GetAttachmentTable.
    properties = {
        BinaryProperty(PR_ENTRYID, self),
        BinaryProperty(PR_RECORD_KEY, self),
        BinaryProperty(PR_INSTANCE_KEY, self),
        BinaryProperty(PR_PARENT_ENTRYID, FolderEntryId(place.store, place.folder)),
        BinaryProperty(PR_STORE_ENTRYID, StoreEntryId(place.store)),
        LongProperty(PR_OBJECT_TYPE, MAPI_MESSAGE),
        LongProperty(PR_HASATTACH, FALSE),
    };
    properties.insert(properties.end(), std::make_move_iterator(stored.begin()), std::make_move_iterator(stored.end()));
    return S_OK;
}

// A refused value does not stop the others. With indexes 0, 1 and 2, where 1 is PR_ENTRYID, values
// 0 and 2 are written, index 1 is listed in problems with MAPI_E_COMPUTED, and the result is still
// S_OK.
HRESULT Message::StoreProperties(const std::vector<IndexedProperty>& values, std::vector<SPropProblem>& problems)
{
    device::Transaction transaction;
    MessagePlace place;
    if (const HRESULT result = CurrentPlace(place); FAILED(result))
        return result;
    bool ownProperty = false;
    for (const auto& [index, original] : values) {
        if (IsComputed(original.tag)) {
            problems.push_back({index, original.tag, MAPI_E_COMPUTED});
            continue;
        }
        // A copy, because fitting may alter the value; a problem is reported under the caller's
        // original tag.
        Property value = original;
        if (const FixedColumn* column = FindColumn(MessageLayout, value.tag)) {
            if (const HRESULT fit = FitColumn(*column, value); FAILED(fit)) {
                problems.push_back({index, original.tag, fit});
                continue;
            }
        }
        WriteRecordProperty(MessageLayout, place.id, value);
        // Named properties alone leave a new message blank, so it still goes on release unless
        // something else keeps it.
        ownProperty |= !IsNamed(value.tag);
    }
    transaction.Commit();
    // Cleared only after the commit, so a write that throws leaves a new message marked for
    // removal.
    if (ownProperty)
        blank_ = false;
    return S_OK;
}

// Works like StoreProperties, with computed tags reported one by one, but never touches blank_:
// removing something is no reason to keep a new message.
HRESULT Message::RemoveProperties(const std::vector<IndexedProperty>& tags, std::vector<SPropProblem>& problems)
{
    device::Transaction transaction;
    MessagePlace place;
    if (const HRESULT result = CurrentPlace(place); FAILED(result))
        return result;
    for (const auto& [index, tag] : tags) {
        if (IsComputed(tag.tag)) {
            problems.push_back({index, tag.tag, MAPI_E_COMPUTED});
            continue;
        }
        DeleteRecordProperty(MessageLayout, place.id, tag.tag);
    }
    transaction.Commit();
    return S_OK;
}

// There is nothing left to write, as StoreProperties has already committed its values. The call
// confirms that the message exists and keeps it from being deleted on release.
HRESULT Message::SaveProperties(ULONG)
{
    MessagePlace place;
    if (const HRESULT result = CurrentPlace(place); FAILED(result))
        return result;
    blank_ = false;
    return S_OK;
}

STDMETHODIMP Message::GetAttachmentTable(ULONG ulFlags, LPMAPITABLE* lppTable)
{
    return Guarded([&]() -> HRESULT {
        if (!lppTable)
            return MAPI_E_INVALID_PARAMETER;
        *lppTable = nullptr;
        if (ulFlags & ~(MAPI_UNICODE | MAPI_DEFERRED_ERRORS))
            return MAPI_E_UNKNOWN_FLAGS;
        // Text messages have no attachments.
        *lppTable = new ListTable({});
        return S_OK;
    });
}

STDMETHODIMP Message::OpenAttach(ULONG, LPCIID, ULONG, LPATTACH* lppAttach)
{
    // The out pointer is cleared even though the call fails, so the caller is not left holding an
    // uninitialised interface pointer.
    if (lppAttach)
        *lppAttach = nullptr;
    return MAPI_E_NO_SUPPORT;
}

STDMETHODIMP Message::CreateAttach(LPCIID, ULONG, ULONG* lpulAttachmentNum, LPATTACH* lppAttach)
{
    if (lpulAttachmentNum)
        *lpulAttachmentNum = 0;
    if (lppAttach)
        *lppAttach = nullptr;
    return MAPI_E_NO_SUPPORT;
}

STDMETHODIMP Message::DeleteAttach(ULONG, ULONG_PTR, LPMAPIPROGRESS, ULONG)
{
    return MAPI_E_NO_SUPPORT;
}

STDMETHODIMP Message::GetRecipientTable(ULONG ulFlags, LPMAPITABLE* lppTable)
{
    return Guarded([&]() -> HRESULT {
        if (!lppTable)
            return MAPI_E_INVALID_PARAMETER;
        *lppTable = nullptr;
        if (ulFlags & ~(MAPI_UNICODE | MAPI_DEFERRED_ERRORS))
            return MAPI_E_UNKNOWN_FLAGS;
        // A message that has recipients exists; only one without is looked for.
        auto recipients = ReadRecipients(place_.id);
        MessagePlace place;
        if (recipients.empty()) {
            if (const HRESULT result = CurrentPlace(place); FAILED(result))
                return result;
        }
        *lppTable = new ListTable(std::move(recipients));
        return S_OK;
    });
}

// With no flag the entries replace the whole recipient list; otherwise one flag says whether to
// add, modify or remove them. An empty list without a flag therefore clears the recipients.
STDMETHODIMP Message::ModifyRecipients(ULONG ulFlags, LPADRLIST lpMods)
{
    return Guarded([&]() -> HRESULT {
        if (!lpMods)
            return MAPI_E_INVALID_PARAMETER;
        // Flags cannot be combined: MODRECIP_ADD with MODRECIP_MODIFY (2 | 4 = 6) is an invalid
        // parameter, while a bit outside the three is an unknown flag.
        if (ulFlags != 0 && ulFlags != MODRECIP_ADD && ulFlags != MODRECIP_MODIFY && ulFlags != MODRECIP_REMOVE)
            return ulFlags & ~(MODRECIP_ADD | MODRECIP_MODIFY | MODRECIP_REMOVE) ? MAPI_E_UNKNOWN_FLAGS
                                                                                 : MAPI_E_INVALID_PARAMETER;
        // All entries are read and checked before the transaction starts, so a malformed one
        // leaves the stored recipients as they were.
        std::vector<std::vector<Property>> entries(lpMods->cEntries);
        for (ULONG i = 0; i < lpMods->cEntries; ++i) {
            if (const HRESULT result = ReadEntry(lpMods->aEntries[i], entries[i]); FAILED(result))
                return result;
            if ((ulFlags == MODRECIP_MODIFY || ulFlags == MODRECIP_REMOVE) && !RowIdOf(entries[i]))
                return MAPI_E_INVALID_PARAMETER;
        }
        device::Transaction transaction;
        MessagePlace place;
        if (const HRESULT result = CurrentPlace(place); FAILED(result))
            return result;
        if (ulFlags == 0)
            RemoveAllRecipients(place.id);
        for (const auto& entry : entries) {
            if (ulFlags == 0 || ulFlags == MODRECIP_ADD) {
                AddRecipient(place.id, entry);
                continue;
            }
            const LONG rowId = *RowIdOf(entry);
            const bool found = ulFlags == MODRECIP_MODIFY ? ReplaceRecipient(place.id, rowId, entry)
                                                          : RemoveRecipient(place.id, rowId);
            // Returning before Commit also leaves the changes for earlier entries uncommitted, so
            // the list changes as a whole or not at all.
            if (!found)
                return MAPI_E_NOT_FOUND;
        }
        transaction.Commit();
        blank_ = false;
        return S_OK;
    });
}

STDMETHODIMP Message::SubmitMessage(ULONG ulFlags)
{
    return Guarded([&]() -> HRESULT {
        if (ulFlags & ~FORCE_SUBMIT)
            return MAPI_E_UNKNOWN_FLAGS;
        device::Transaction transaction;
        MessagePlace place;
        if (const HRESULT result = CurrentPlace(place); FAILED(result))
            return result;
        // The transport takes it from here, when its account is
        // synchronised; a message it cannot send stays where it is.
        MarkSubmitted(place.id);
        transaction.Commit();
        // A submitted message has to outlive this object, even if nothing was set on it.
        blank_ = false;
        return S_OK;
    });
}

STDMETHODIMP Message::SetReadFlag(ULONG ulFlags)
{
    return Guarded([&]() -> HRESULT {
        if (ulFlags & ~ReadFlagFlags)
            return MAPI_E_UNKNOWN_FLAGS;
        // Receipts are not produced here, so this succeeds without changing the read state or
        // checking that the message still exists.
        if (ulFlags & GENERATE_RECEIPT_ONLY)
            return S_OK;
        MessagePlace place;
        if (const HRESULT result = CurrentPlace(place); FAILED(result))
            return result;
        // Bit 1 is the read flag and the other bits are kept: 8 becomes 9 when marked read, and 9
        // becomes 8 when cleared. IFNULL is needed because in SQL a null combined with a number
        // stays null, and the mark would be lost.
        Query update((ulFlags & CLEAR_READ_FLAG) ? "UPDATE mapi_message SET flags = IFNULL(flags, 0) & ~1 WHERE id = ?1"
                                                 : "UPDATE mapi_message SET flags = IFNULL(flags, 0) | 1 WHERE id = ?1");
        update->Bind(1, place.id);
        update->Run();
        blank_ = false;
        return S_OK;
    });
}

}  // namespace nimbrel::mapi
