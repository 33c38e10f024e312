/*
 * Fills, sorts and draws the list of scheduled texts. FillList stores a message pointer as each
 * row's item data, and sorting, drawing and selection all read it back from there, so the rows are
 * usable only as long as those messages live. No text is stored in a row: DrawItem builds both
 * lines anew at every paint, which lets a plain redraw pick up a changed clock.
 */
#include "scheduler/ScheduledListView.h"

#include <string>

#include "app/AppGlobals.h"
#include "app/ResourceString.h"
#include "app/WindowMessages.h"
#include "resources/resource.h"
#include "scheduler/ScheduledMessage.h"
#include "scheduler/ScheduledMessageList.h"
#include "scheduler/Scheduler.h"
#include "scheduler/TimeLine.h"

namespace {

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

// Latest first.
int CALLBACK CompareLatestFirst(LPARAM first, LPARAM second, LPARAM)
{
    const auto* a = reinterpret_cast<const ScheduledMessage*>(first);
    const auto* b = reinterpret_cast<const ScheduledMessage*>(second);
    if (!a || !b)
        return 0;
    // A negative result places the first message higher: 18:00 compared with 09:00 on the same day
    // gives -1, so 18:00 comes first.
    if (a->Time() > b->Time())
        return -1;
    if (b->Time() > a->Time())
        return 1;
    return 0;
}

// The text on one line: line breaks become blanks.
std::u16string OneLine(LPCWSTR text)
{
    std::u16string line = text ? text : u"";
    // The search resumes just behind the inserted blank. In "a\r\nb" the break is found at 1, the
    // line becomes "a b", and the search goes on from 2.
    for (std::size_t at = line.find(u"\r\n"); at != std::u16string::npos; at = line.find(u"\r\n", at + 1))
        line.replace(at, 2, u" ");
    return line;
}

}  // namespace

ScheduledListView::ScheduledListView()
{
    StrikeOut = true;
    SetEmptyText(ResourceString(IDS_SCHEDULED_EMPTY));
}

ScheduledListView::~ScheduledListView() = default;

HRESULT ScheduledListView::OnItemActivated(int index)
{
    // The message is sent, not posted, so the parent may already have refilled the list when this
    // returns.
    return static_cast<HRESULT>(SendMessageW(GetParent(ListWindow), ScheduledItemMessage, index, 0));
}

HRESULT ScheduledListView::DrawItem(const DRAWITEMSTRUCT* request)
{
    if (!request)
        return E_OUTOFMEMORY;
    const auto* message = reinterpret_cast<const ScheduledMessage*>(GetItemData(static_cast<int>(request->itemID)));
    if (!message)
        return E_OUTOFMEMORY;
    OwnedText timeLine;
    if (const HRESULT built = BuildTimeLine(message->Time(), timeLine); FAILED(built))
        return built;
    const std::u16string text = OneLine(message->Text());
    return DrawTwoLineItem(request, timeLine.get(), text.c_str(), icon_.get(), IsPast(*message, false));
}

void ScheduledListView::LoadRowIcon()
{
    // FillList calls this at every refill; after a failed load the holder is still empty and the
    // next refill tries again.
    if (icon_)
        return;
    const HANDLE image = LoadImageW(
        App.ResourceLibrary, MAKEINTRESOURCEW(IDI_SCHEDULED), IMAGE_ICON, IconWidth, IconHeight, LR_DEFAULTCOLOR);
    icon_.reset(static_cast<HICON>(image));
}

HRESULT ScheduledListView::FillList(const ScheduledMessageList& messages, LPCWSTR selectKeyName)
{
    LoadRowIcon();
    {
        const RedrawPaused paused(ListWindow);
        ListView_DeleteAllItems(ListWindow);
        for (std::size_t i = 0; i < messages.Count(); ++i) {
            LVITEMW item{};
            item.mask = LVIF_PARAM;
            item.iItem = static_cast<int>(i);
            item.lParam = reinterpret_cast<LPARAM>(&messages.At(i));
            if (ListView_InsertItem(ListWindow, &item) < 0)
                return E_FAIL;
        }
        // The list control passes the item data of two rows to the comparison, not their indexes.
        // Selection has to wait until after the sort, because sorting moves the rows.
        ListView_SortItems(ListWindow, CompareLatestFirst, 0);
        if (selectKeyName)
            SelectByKeyName(selectKeyName);
        else
            SelectItem(0);
    }
    // Comes after the inner block, so that redrawing is already on again when the list is
    // invalidated.
    InvalidateRect(ListWindow, nullptr, TRUE);
    return S_OK;
}

void ScheduledListView::SelectByKeyName(LPCWSTR keyName)
{
    for (int i = 0; i < ItemCount(); ++i) {
        const auto* message = reinterpret_cast<const ScheduledMessage*>(GetItemData(i));
        // Key names are compared because message addresses do not survive a reload.
        if (message && wcscmp(message->KeyName(), keyName) == 0) {
            SelectItem(i);
            return;
        }
    }
}

ScheduledMessage* ScheduledListView::SelectedMessage() const
{
    const int selected = GetSelectedIndex();
    if (selected < 0)
        return nullptr;
    return reinterpret_cast<ScheduledMessage*>(GetItemData(selected));
}

int ScheduledListView::ItemCount() const
{
    // Before the control is created the count is 0, so callers need no check of their own.
    return ListWindow ? ListView_GetItemCount(ListWindow) : 0;
}
