/*
 * Shows the stored groups as rows and acts on the one chosen. Each row carries a pointer to its
 * ContactGroup, held by groups_, and drawing, editing and sending get back to the group through
 * GroupAt. FillList loads the groups again along with the rows, so a pointer taken from GroupAt
 * must not be kept across it. The list control has to exist before the first fill.
 */
#include "contacts/GroupListView.h"

#include "strsafe.h"

#include "app/AppGlobals.h"
#include "app/ResourceString.h"
#include "app/WindowMessages.h"
#include "app/framework/WaitCursor.h"
#include "resources/resource.h"

namespace {

// Room for the member count text made from string 203.
constexpr std::size_t CountTextCapacity = 64;

// Redrawing switched off while the list is filled, and on again however the
// filling ends.
class RedrawPaused {
public:
    explicit RedrawPaused(HWND list) : list_(list) { SendMessageW(list_, WM_SETREDRAW, FALSE, 0); }
    ~RedrawPaused() { SendMessageW(list_, WM_SETREDRAW, TRUE, 0); }
    RedrawPaused(const RedrawPaused&) = delete;
    RedrawPaused& operator=(const RedrawPaused&) = delete;

private:
    HWND list_;
};

}  // namespace

GroupListView::GroupListView()
{
    SmallIcons = false;
    SetEmptyText(ResourceString(IDS_GROUPS_EMPTY));
}

GroupListView::~GroupListView() = default;

ContactGroup* GroupListView::GroupAt(int index) const
{
    if (index < 0)
        return nullptr;
    return reinterpret_cast<ContactGroup*>(GetItemData(index));
}

HRESULT GroupListView::FillList(LPCWSTR select)
{
    const WaitCursor waiting;
    groups_.Reload();
    // A failed load leaves the holder empty, so the next fill tries again.
    if (!icon_) {
        icon_.reset(static_cast<HICON>(LoadImageW(
            App.ResourceLibrary, MAKEINTRESOURCEW(IDI_GROUP), IMAGE_ICON, IconWidth, IconHeight, LR_DEFAULTCOLOR)));
    }
    {
        // The block ends before the selection is made, so redrawing is on again by then.
        const RedrawPaused paused(ListWindow);
        if (!ListView_DeleteAllItems(ListWindow))
            return E_FAIL;
        for (std::size_t i = 0; i < groups_.Count(); ++i) {
            ContactGroup* group = groups_.At(i);
            LVITEMW item{};
            item.mask = LVIF_TEXT | LVIF_IMAGE | LVIF_PARAM;
            // In a sorted list the control picks the place itself: Work inserted at 0, then Family
            // with index 1, puts Family in row 0. Row numbers need not match positions in groups_,
            // so lParam is the link.
            item.iItem = static_cast<int>(i);
            item.pszText = const_cast<LPWSTR>(group->Text());
            item.iImage = 0;
            item.lParam = reinterpret_cast<LPARAM>(group);
            if (ListView_InsertItem(ListWindow, &item) < 0)
                return E_FAIL;
        }
    }
    if (select) {
        SelectItemByLabel(select);
        return S_OK;
    }
    SelectItem(0);
    return S_OK;
}

HRESULT GroupListView::DrawItem(const DRAWITEMSTRUCT* request)
{
    if (!request)
        return E_OUTOFMEMORY;
    // An itemID of 0xFFFFFFFF turns into -1 here, for which GroupAt gives null.
    const ContactGroup* group = GroupAt(static_cast<int>(request->itemID));
    if (!group)
        return E_OUTOFMEMORY;
    WCHAR countText[CountTextCapacity] = {};
    const std::size_t members = group->ContactCount();
    if (members == 0) {
        StringCchCopyW(countText, CountTextCapacity, ResourceString(IDS_GROUP_NO_MEMBERS));
    } else if (members == 1) {
        StringCchCopyW(countText, CountTextCapacity, ResourceString(IDS_GROUP_ONE_MEMBER));
    } else {
        const LPCWSTR format = ResourceString(IDS_GROUP_MEMBERS);
        if (format)
            StringCchPrintfW(countText, CountTextCapacity, format, static_cast<int>(members));
    }
    return DrawTwoLineItem(request, group->Text(), countText, icon_.get(), false);
}

HRESULT GroupListView::OnItemActivated(int index)
{
    if (index < 0)
        return E_FAIL;
    ContactGroup* group = GroupAt(index);
    if (!group)
        return E_OUTOFMEMORY;
    // The result is E_ABORT whatever the editor did, so sending to members just added takes
    // another activation.
    if (group->ContactCount() == 0) {
        group->Edit(ListWindow);
        return E_ABORT;
    }
    const HRESULT sent = group->SendToGroup();
    // The parent handles this before the call returns. EndDialog only marks the dialog to end, so
    // the list window outlives the call.
    if (SUCCEEDED(sent))
        SendMessageW(GetParent(ListWindow), GroupSentMessage, 0, 0);
    return sent;
}
