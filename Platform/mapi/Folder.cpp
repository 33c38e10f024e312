/*
 * Serves one folder of the message store through the MAPI folder interface, working on the rows of
 * mapi_message by the folder's id. The working methods run inside Guarded and follow one path:
 * check the arguments and flags, decode the entry ids, then read or change rows. Lists of ids are
 * decoded completely before the first change, so one bad id means that nothing is touched.
 * Deletions commit batch by batch and keep what is done when the user cancels, whereas a list of
 * read flags or a status change is one transaction. Searches, copies and changes to the folder
 * tree answer MAPI_E_NO_SUPPORT.
 */
#include "mapi/Folder.h"

#include <algorithm>

#include "mapicode.h"
#include "mapitags.h"

#include "device/Database.h"
#include "mapi/ContentsTable.h"
#include "mapi/EntryId.h"
#include "mapi/FolderProgress.h"
#include "mapi/ListTable.h"
#include "mapi/Message.h"
#include "mapi/MessageData.h"
#include "mapi/OpenEntry.h"
#include "mapi/ProgressReport.h"
#include "mapi/Query.h"

namespace nimbrel::mapi {
namespace {

// The flags that the methods below accept; a bit outside the mask gives MAPI_E_UNKNOWN_FLAGS.
// Being accepted does not mean having an effect: MAPI_DEFERRED_ERRORS, for one, is let through and
// then not looked at here.
constexpr ULONG TableFlags = MAPI_UNICODE | MAPI_DEFERRED_ERRORS | MAPI_ASSOCIATED;
constexpr ULONG HierarchyFlags = MAPI_UNICODE | MAPI_DEFERRED_ERRORS | CONVENIENT_DEPTH;
constexpr ULONG OpenFlags = MAPI_MODIFY | MAPI_DEFERRED_ERRORS | MAPI_BEST_ACCESS;
constexpr ULONG ReadFlagFlags = SUPPRESS_RECEIPT | MESSAGE_DIALOG | CLEAR_READ_FLAG | GENERATE_RECEIPT_ONLY |
                                CLEAR_RN_PENDING | CLEAR_NRN_PENDING;
// Deletions run in batches, each its own transaction, so that a large folder
// does not keep other processes from writing for long and the progress
// object hears of each batch.
constexpr int DeleteBatch = 256;
constexpr int ScreenDeleteBatch = 32;

// A null list means that every property is wanted. Only the property ids are compared, so a
// request that names the tag with another type, such as PT_UNSPECIFIED, still matches.
bool Wants(const std::vector<ULONG>* wanted, ULONG tag)
{
    return !wanted || std::any_of(wanted->begin(), wanted->end(), [&](ULONG t) { return PROP_ID(t) == PROP_ID(tag); });
}

bool IsRoot(const FolderInfo& folder)
{
    return folder.role == FolderRole::Root;
}

// One row of the hierarchy table. The entry id doubles as the instance key, which works as long as
// a folder appears once in the table. PR_SUBFOLDERS is fixed at FALSE because GetHierarchyTable
// lists children for the root alone.
Row FolderRow(const FolderInfo& folder)
{
    return {
        BinaryProperty(PR_ENTRYID, FolderEntryId(folder.store, folder.id)),
        BinaryProperty(PR_INSTANCE_KEY, FolderEntryId(folder.store, folder.id)),
        TextProperty(PR_DISPLAY_NAME_W, folder.name),
        LongProperty(PR_OBJECT_TYPE, MAPI_FOLDER),
        LongProperty(PR_FOLDER_TYPE, FOLDER_GENERIC),
        LongProperty(PR_SUBFOLDERS, FALSE),
    };
}

}  // namespace

Folder::Folder(FolderInfo folder) : folder_(std::move(folder)) {}

bool Folder::Offers(REFIID iid) const
{
    return iid == IID_IMAPIFolder || iid == IID_IMAPIContainer || iid == IID_IMAPIProp;
}

// The wanted list only decides whether the two counts are made; the cheap properties are filled in
// even when they were not asked for, so the result may hold more than the list names.
HRESULT Folder::LoadProperties(const std::vector<ULONG>* wanted, std::vector<Property>& properties)
{
    const Bytes self = FolderEntryId(folder_.store, folder_.id);
    // The root is its own parent, which spares it the lookup; any other folder is placed directly
    // under the root.
    const std::uint32_t parent = IsRoot(folder_) ? folder_.id : FolderIdOf(folder_.store, FolderRole::Root);
    properties = {
        BinaryProperty(PR_ENTRYID, self),
        BinaryProperty(PR_RECORD_KEY, self),
        BinaryProperty(PR_PARENT_ENTRYID, FolderEntryId(folder_.store, parent)),
        BinaryProperty(PR_STORE_ENTRYID, StoreEntryId(folder_.store)),
        LongProperty(PR_OBJECT_TYPE, MAPI_FOLDER),
        LongProperty(PR_FOLDER_TYPE, IsRoot(folder_) ? FOLDER_ROOT : FOLDER_GENERIC),
        TextProperty(PR_DISPLAY_NAME_W, folder_.name),
        LongProperty(PR_SUBFOLDERS, IsRoot(folder_) ? TRUE : FALSE),
    };
    // The counts cost a pass over the folder's index: only when asked for.
    if (Wants(wanted, PR_CONTENT_COUNT))
        properties.push_back(LongProperty(PR_CONTENT_COUNT, CountMessages(folder_.id)));
    if (Wants(wanted, PR_CONTENT_UNREAD))
        properties.push_back(LongProperty(PR_CONTENT_UNREAD, CountUnreadMessages(folder_.id)));
    return S_OK;
}

// The output is cleared before the flags are checked, so a refused call leaves a null pointer
// rather than an old one. The new table gets just the two ids and does not refer back to this
// object.
STDMETHODIMP Folder::GetContentsTable(ULONG ulFlags, LPMAPITABLE* lppTable)
{
    return Guarded([&]() -> HRESULT {
        if (!lppTable)
            return MAPI_E_INVALID_PARAMETER;
        *lppTable = nullptr;
        if (ulFlags & ~TableFlags)
            return MAPI_E_UNKNOWN_FLAGS;
        // The store keeps no folder-associated messages.
        if (ulFlags & MAPI_ASSOCIATED) {
            *lppTable = new ListTable({});
            return S_OK;
        }
        *lppTable = new ContentsTable(folder_.store, folder_.id);
        return S_OK;
    });
}

// The rows are gathered during this call. A folder other than the root yields an empty table and
// S_OK, not an error. CONVENIENT_DEPTH is accepted but makes no difference, as only the root's
// direct children are listed either way.
STDMETHODIMP Folder::GetHierarchyTable(ULONG ulFlags, LPMAPITABLE* lppTable)
{
    return Guarded([&]() -> HRESULT {
        if (!lppTable)
            return MAPI_E_INVALID_PARAMETER;
        *lppTable = nullptr;
        if (ulFlags & ~HierarchyFlags)
            return MAPI_E_UNKNOWN_FLAGS;
        std::vector<Row> rows;
        if (IsRoot(folder_)) {
            for (const auto& child : ListChildFolders(folder_.store))
                rows.push_back(FolderRow(child));
        }
        *lppTable = new ListTable(std::move(rows));
        return S_OK;
    });
}

STDMETHODIMP Folder::OpenEntry(ULONG cbEntryID, LPENTRYID lpEntryID, LPCIID lpInterface, ULONG ulFlags,
    ULONG* lpulObjType, LPUNKNOWN* lppUnk)
{
    return Guarded([&]() -> HRESULT {
        if (!lppUnk)
            return MAPI_E_INVALID_PARAMETER;
        *lppUnk = nullptr;
        if (ulFlags & ~OpenFlags)
            return MAPI_E_UNKNOWN_FLAGS;
        // The access flags are checked above but not handed on; the store's number goes along with
        // the id.
        return OpenEntryById(cbEntryID, lpEntryID, lpInterface, folder_.store, lpulObjType, lppUnk);
    });
}

STDMETHODIMP Folder::SetSearchCriteria(LPSRestriction, LPENTRYLIST, ULONG)
{
    return MAPI_E_NO_SUPPORT;
}

STDMETHODIMP Folder::GetSearchCriteria(ULONG, LPSRestriction* lppRestriction, LPENTRYLIST* lppContainerList,
    ULONG* lpulSearchState)
{
    // The outputs are cleared although the call fails, so that a caller who frees them regardless
    // does not free a stray pointer.
    if (lppRestriction)
        *lppRestriction = nullptr;
    if (lppContainerList)
        *lppContainerList = nullptr;
    if (lpulSearchState)
        *lpulSearchState = 0;
    return MAPI_E_NO_SUPPORT;
}

STDMETHODIMP Folder::CreateMessage(LPCIID lpInterface, ULONG ulFlags, LPMESSAGE* lppMessage)
{
    return Guarded([&]() -> HRESULT {
        if (!lppMessage)
            return MAPI_E_INVALID_PARAMETER;
        *lppMessage = nullptr;
        if (ulFlags & ~(MAPI_DEFERRED_ERRORS | MAPI_ASSOCIATED))
            return MAPI_E_UNKNOWN_FLAGS;
        if (ulFlags & MAPI_ASSOCIATED)
            return MAPI_E_NO_SUPPORT;
        // A null interface id stands for the default. This check has to stay ahead of the insert,
        // or a refused call would leave an empty row in the folder.
        if (lpInterface && *lpInterface != IID_IMessage && *lpInterface != IID_IMAPIProp &&
            *lpInterface != IID_IUnknown)
            return MAPI_E_INTERFACE_NOT_SUPPORTED;
        // The row is inserted at once, not at the first save, because the Message object is built
        // around an existing id.
        const std::int64_t id = InsertMessage(folder_.id);
        *lppMessage = new Message({id, folder_.store, folder_.id}, true);
        return S_OK;
    });
}

STDMETHODIMP Folder::CopyMessages(LPENTRYLIST, LPCIID, LPVOID, ULONG_PTR, LPMAPIPROGRESS, ULONG)
{
    return MAPI_E_NO_SUPPORT;
}

STDMETHODIMP Folder::DeleteMessages(LPENTRYLIST lpMsgList, ULONG_PTR, LPMAPIPROGRESS lpProgress, ULONG ulFlags)
{
    return Guarded([&]() -> HRESULT {
        // An empty list may come with a null array; a null array with a count may not.
        if (!lpMsgList || (lpMsgList->cValues && !lpMsgList->lpbin))
            return MAPI_E_INVALID_PARAMETER;
        if (ulFlags & ~MESSAGE_DIALOG)
            return MAPI_E_UNKNOWN_FLAGS;
        // Every id is checked before anything is deleted.
        std::vector<EntryRef> refs(lpMsgList->cValues);
        for (ULONG i = 0; i < lpMsgList->cValues; ++i) {
            if (FAILED(ParseEntryId(lpMsgList->lpbin[i], refs[i])) || refs[i].kind != ObjectKind::Message)
                return MAPI_E_INVALID_ENTRYID;
        }
        ProgressReport progress(lpProgress, lpMsgList->cValues);
        bool partial = false;
        // With 600 ids the batches are 0 to 255, 256 to 511 and 512 to 599, and the progress
        // object hears 256, 512 and 600. An empty list skips the loop and returns S_OK.
        for (std::size_t start = 0; start < refs.size(); start += DeleteBatch) {
            const std::size_t end = std::min(refs.size(), start + DeleteBatch);
            device::Transaction transaction;
            for (std::size_t i = start; i < end; ++i) {
                // An id of another store is never passed to the delete, since its message number
                // could match a different message here. It counts as not done and turns the result
                // into a partial completion.
                const bool here = refs[i].store == folder_.store;
                // The |= operator evaluates its right side even when partial is already true, so
                // the delete runs for each id. Rewriting it with || in the wrong order would skip
                // deletions after the first miss.
                partial |= !(here && DeleteMessageIn(refs[i].message, folder_.id));
            }
            // Committed before the report, so a cancel takes effect between batches: what was
            // deleted so far stays deleted. A cancel at the last batch still returns
            // MAPI_E_USER_CANCEL.
            transaction.Commit();
            if (!progress.Report(static_cast<ULONG>(end)))
                return MAPI_E_USER_CANCEL;
        }
        return partial ? MAPI_W_PARTIAL_COMPLETION : S_OK;
    });
}

STDMETHODIMP Folder::CreateFolder(ULONG, LPWSTR, LPWSTR, LPCIID, ULONG, LPMAPIFOLDER* lppFolder)
{
    if (lppFolder)
        *lppFolder = nullptr;
    return MAPI_E_NO_SUPPORT;
}

STDMETHODIMP Folder::CopyFolder(ULONG, LPENTRYID, LPCIID, LPVOID, LPWSTR, ULONG_PTR, LPMAPIPROGRESS, ULONG)
{
    return MAPI_E_NO_SUPPORT;
}

STDMETHODIMP Folder::DeleteFolder(ULONG, LPENTRYID, ULONG_PTR, LPMAPIPROGRESS, ULONG)
{
    return MAPI_E_NO_SUPPORT;
}

// A null list means all messages of the folder, whereas an empty list changes nothing. Without
// CLEAR_READ_FLAG the messages become read.
STDMETHODIMP Folder::SetReadFlags(LPENTRYLIST lpMsgList, ULONG_PTR, LPMAPIPROGRESS lpProgress, ULONG ulFlags)
{
    return Guarded([&]() -> HRESULT {
        if (lpMsgList && lpMsgList->cValues && !lpMsgList->lpbin)
            return MAPI_E_INVALID_PARAMETER;
        if (ulFlags & ~ReadFlagFlags)
            return MAPI_E_UNKNOWN_FLAGS;
        // Receipts are not kept: only the read flag changes.
        if (ulFlags & GENERATE_RECEIPT_ONLY)
            return S_OK;
        const bool read = (ulFlags & CLEAR_READ_FLAG) == 0;
        // Bit 1 is the read flag and the other bits are kept: flags 8 become 9 when read, and 9
        // goes back to 8. IFNULL is needed because NULL | 1 stays NULL in SQL, which would leave
        // such a row unread.
        const char* sql = read ? "UPDATE mapi_message SET flags = IFNULL(flags, 0) | 1 WHERE folder = ?1"
                               : "UPDATE mapi_message SET flags = IFNULL(flags, 0) & ~1 WHERE folder = ?1";
        // One statement covers the whole folder, so the progress object is not used on this path.
        if (!lpMsgList) {
            Query update(sql);
            update->Bind(1, static_cast<std::int64_t>(folder_.id));
            update->Run();
            return S_OK;
        }
        std::vector<EntryRef> refs(lpMsgList->cValues);
        for (ULONG i = 0; i < lpMsgList->cValues; ++i) {
            if (FAILED(ParseEntryId(lpMsgList->lpbin[i], refs[i])) || refs[i].kind != ObjectKind::Message)
                return MAPI_E_INVALID_ENTRYID;
        }
        ProgressReport progress(lpProgress, lpMsgList->cValues);
        bool partial = false;
        device::Transaction transaction;
        for (const auto& ref : refs) {
            // The folder is part of the condition, so a message that has moved elsewhere matches
            // no row and is left alone.
            Query update(std::string(sql) + " AND id = ?2");
            update->Bind(1, static_cast<std::int64_t>(folder_.id)).Bind(2, ref.message);
            update->Run();
            // Changes() has to be read right after Run, before another statement replaces the
            // count. Zero rows means that the message is gone or in another folder, which makes
            // the result partial.
            partial |= ref.store != folder_.store || device::Changes() == 0;
        }
        transaction.Commit();
        // The answer is ignored because everything is already committed and a cancel has nothing
        // left to stop.
        progress.Report(lpMsgList->cValues);
        return partial ? MAPI_W_PARTIAL_COMPLETION : S_OK;
    });
}

// Decodes the id and then looks up where the message is now, since a message keeps its id when it
// moves. An id that is malformed or not a message's gives MAPI_E_INVALID_ENTRYID; a message that
// is gone or lies in another folder gives MAPI_E_NOT_FOUND. The output is set only on success.
HRESULT Folder::MessageHere(ULONG cbEntryID, LPENTRYID lpEntryID, std::int64_t& message)
{
    EntryRef ref;
    if (FAILED(ParseEntryId(cbEntryID, lpEntryID, ref)) || ref.kind != ObjectKind::Message)
        return MAPI_E_INVALID_ENTRYID;
    const auto place = LocateMessage(ref.message);
    if (!place || place->store != folder_.store || place->folder != folder_.id)
        return MAPI_E_NOT_FOUND;
    message = ref.message;
    return S_OK;
}

STDMETHODIMP Folder::GetMessageStatus(ULONG cbEntryID, LPENTRYID lpEntryID, ULONG ulFlags, ULONG* lpulMessageStatus)
{
    return Guarded([&]() -> HRESULT {
        if (!lpulMessageStatus)
            return MAPI_E_INVALID_PARAMETER;
        *lpulMessageStatus = 0;
        if (ulFlags)
            return MAPI_E_UNKNOWN_FLAGS;
        std::int64_t message = 0;
        if (const HRESULT result = MessageHere(cbEntryID, lpEntryID, message); FAILED(result))
            return result;
        Query select("SELECT IFNULL(msg_status, 0) FROM mapi_message WHERE id = ?1");
        select->Bind(1, message);
        // If the row vanishes after the lookup above, the status stays 0 and the call still
        // succeeds.
        if (select->Step())
            *lpulMessageStatus = static_cast<ULONG>(select->Int(0));
        return S_OK;
    });
}

STDMETHODIMP Folder::SetMessageStatus(ULONG cbEntryID, LPENTRYID lpEntryID, ULONG ulNewStatus, ULONG ulNewStatusMask,
    ULONG* lpulOldStatus)
{
    return Guarded([&]() -> HRESULT {
        if (lpulOldStatus)
            *lpulOldStatus = 0;
        std::int64_t message = 0;
        if (const HRESULT result = MessageHere(cbEntryID, lpEntryID, message); FAILED(result))
            return result;
        // The new status is computed from the old one, so the read and the write belong in one
        // transaction.
        device::Transaction transaction;
        ULONG old = 0;
        {
            // The inner block ends the life of the select before the update runs on the same row.
            Query select("SELECT IFNULL(msg_status, 0) FROM mapi_message WHERE id = ?1");
            select->Bind(1, message);
            if (select->Step())
                old = static_cast<ULONG>(select->Int(0));
        }
        // Bits outside the mask keep their old value: old 5, new 2 and mask 3 give 4 | 2 = 6. A
        // mask of 0 writes the old status back unchanged.
        const ULONG status = (old & ~ulNewStatusMask) | (ulNewStatus & ulNewStatusMask);
        {
            Query update("UPDATE mapi_message SET msg_status = ?2 WHERE id = ?1");
            update->Bind(1, message).Bind(2, static_cast<std::int64_t>(status));
            update->Run();
        }
        transaction.Commit();
        // Handed out only after the commit; until then the caller's value is the 0 set at the
        // start.
        if (lpulOldStatus)
            *lpulOldStatus = old;
        return S_OK;
    });
}

STDMETHODIMP Folder::SaveContentsSort(LPSSortOrderSet, ULONG)
{
    return MAPI_E_NO_SUPPORT;
}

STDMETHODIMP Folder::EmptyFolder(ULONG_PTR ulUIParam, LPMAPIPROGRESS lpProgress, ULONG ulFlags)
{
    return Guarded([&]() -> HRESULT {
        // DEL_ASSOCIATED and DEL_FOLDERS are accepted without effect: the loop below deletes by
        // the messages of this folder only.
        if (ulFlags & ~(FOLDER_DIALOG | DEL_ASSOCIATED | DEL_FOLDERS))
            return MAPI_E_UNKNOWN_FLAGS;
        // Only the messages that are there now: a text that arrives while the
        // folder empties stays.
        const std::int64_t lastId = LastMessageIdOf(folder_.id);
        const auto total = static_cast<ULONG>(CountMessages(folder_.id));
        ProgressReport progress(lpProgress, total);
        // With FOLDER_DIALOG the platform's progress screen shows over the
        // owner window (ulUIParam) while there is something to delete.
        FolderProgress screen(folder_.name, total);
        if ((ulFlags & FOLDER_DIALOG) && total > 0)
            screen.Show(reinterpret_cast<HWND>(ulUIParam));
        // Asked once before the first batch, so that a cancel at this point leaves the folder
        // untouched.
        if (!screen.Advance(0))
            return MAPI_E_USER_CANCEL;
        // Smaller batches under the screen, so that its bar moves and its
        // Cancel key is served within a moment.
        const int batch = screen.Window() ? ScreenDeleteBatch : DeleteBatch;
        ULONG done = 0;
        // The loop ends at a batch that deletes nothing, not when done reaches total, because
        // other processes may add or remove messages meanwhile. With 70 messages and batches of 32
        // it can delete 32, 32 and 6, then 0.
        while (true) {
            device::Transaction transaction;
            const int deleted = DeleteSomeMessagesOf(folder_.id, lastId, batch);
            transaction.Commit();
            if (deleted == 0)
                break;
            done += static_cast<ULONG>(deleted);
            // Capped because done can pass a total that was counted before the loop. The answer is
            // kept in a variable so that the screen is also advanced when the progress object asks
            // to stop; the batch just committed stays deleted.
            const bool goOn = progress.Report(std::min(done, total));
            if (!screen.Advance(done) || !goOn)
                return MAPI_E_USER_CANCEL;
        }
        return S_OK;
    });
}

}  // namespace nimbrel::mapi
