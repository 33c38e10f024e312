// A folder of a store: its contents table, new messages in it, deletion
// and emptying, read flags and message status.
#pragma once

#include "mapi/PropObject.h"
#include "mapi/StoreData.h"

namespace nimbrel::mapi {

// One object stands for one folder, fixed at construction by the FolderInfo it is given. The
// public methods are the IMAPIFolder interface a caller sees; the protected overrides are the
// hooks by which PropObject reaches this folder's own data.
class Folder final : public PropObject<IMAPIFolder> {
public:
    explicit Folder(FolderInfo folder);

    STDMETHODIMP GetContentsTable(ULONG ulFlags, LPMAPITABLE* lppTable) override;
    STDMETHODIMP GetHierarchyTable(ULONG ulFlags, LPMAPITABLE* lppTable) override;
    STDMETHODIMP OpenEntry(ULONG cbEntryID, LPENTRYID lpEntryID, LPCIID lpInterface, ULONG ulFlags,
        ULONG* lpulObjType, LPUNKNOWN* lppUnk) override;
    STDMETHODIMP SetSearchCriteria(LPSRestriction lpRestriction, LPENTRYLIST lpContainerList,
        ULONG ulSearchFlags) override;
    STDMETHODIMP GetSearchCriteria(ULONG ulFlags, LPSRestriction* lppRestriction, LPENTRYLIST* lppContainerList,
        ULONG* lpulSearchState) override;

    STDMETHODIMP CreateMessage(LPCIID lpInterface, ULONG ulFlags, LPMESSAGE* lppMessage) override;
    STDMETHODIMP CopyMessages(LPENTRYLIST lpMsgList, LPCIID lpInterface, LPVOID lpDestFolder, ULONG_PTR ulUIParam,
        LPMAPIPROGRESS lpProgress, ULONG ulFlags) override;
    STDMETHODIMP DeleteMessages(LPENTRYLIST lpMsgList, ULONG_PTR ulUIParam, LPMAPIPROGRESS lpProgress,
        ULONG ulFlags) override;
    STDMETHODIMP CreateFolder(ULONG ulFolderType, LPWSTR lpszFolderName, LPWSTR lpszFolderComment,
        LPCIID lpInterface, ULONG ulFlags, LPMAPIFOLDER* lppFolder) override;
    STDMETHODIMP CopyFolder(ULONG cbEntryID, LPENTRYID lpEntryID, LPCIID lpInterface, LPVOID lpDestFolder,
        LPWSTR lpszNewFolderName, ULONG_PTR ulUIParam, LPMAPIPROGRESS lpProgress, ULONG ulFlags) override;
    STDMETHODIMP DeleteFolder(ULONG cbEntryID, LPENTRYID lpEntryID, ULONG_PTR ulUIParam, LPMAPIPROGRESS lpProgress,
        ULONG ulFlags) override;
    STDMETHODIMP SetReadFlags(LPENTRYLIST lpMsgList, ULONG_PTR ulUIParam, LPMAPIPROGRESS lpProgress,
        ULONG ulFlags) override;
    STDMETHODIMP GetMessageStatus(ULONG cbEntryID, LPENTRYID lpEntryID, ULONG ulFlags,
        ULONG* lpulMessageStatus) override;
    // Under the MAPI contract ulNewStatusMask picks the bits to change and the others keep their
    // value: status 5 with mask 4 and new status 0 becomes 1.
    STDMETHODIMP SetMessageStatus(ULONG cbEntryID, LPENTRYID lpEntryID, ULONG ulNewStatus, ULONG ulNewStatusMask,
        ULONG* lpulOldStatus) override;
    STDMETHODIMP SaveContentsSort(LPSSortOrderSet lpSortCriteria, ULONG ulFlags) override;
    // ulUIParam carries the parent window's handle as an integer; with FOLDER_DIALOG in ulFlags,
    // FolderProgress puts its screen over that window.
    STDMETHODIMP EmptyFolder(ULONG_PTR ulUIParam, LPMAPIPROGRESS lpProgress, ULONG ulFlags) override;

protected:
    bool Offers(REFIID iid) const override;
    // Loading is the one property operation overridden here. Unlike Message, Folder has no
    // StoreProperties, RemoveProperties or SaveProperties of its own, so PropObject decides what a
    // write to a folder's properties does.
    HRESULT LoadProperties(const std::vector<ULONG>* wanted, std::vector<Property>& properties) override;
    std::uint32_t NamedPropertyStore() const override { return folder_.store; }

private:
    // The message of the entry id when it is in this folder.
    HRESULT MessageHere(ULONG cbEntryID, LPENTRYID lpEntryID, std::int64_t& message);

    // Held by value, so it stays valid whatever the creator does with its own FolderInfo, and it
    // does not follow later changes by itself.
    FolderInfo folder_;
};

}  // namespace nimbrel::mapi
