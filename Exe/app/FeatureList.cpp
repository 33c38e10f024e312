/*
 * Fills an owner-drawn list with the features and runs the one that is activated. FillList stores
 * a pointer to each feature in its row's item data, and DrawItem and OnItemActivated get the
 * feature back from there. Icons are held apart, by row number, so rows must keep the order of
 * FeatureItems for icon and text to match.
 */
#include "app/FeatureList.h"

#include "app/AppGlobals.h"
#include "app/ResourceString.h"
#include "app/framework/WaitCursor.h"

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

}  // namespace

FeatureList::FeatureList() = default;

FeatureList::~FeatureList() = default;

HRESULT FeatureList::LoadIcons()
{
    for (int i = 0; i < FeatureCount; ++i) {
        const HANDLE image = LoadImageW(App.ResourceLibrary, MAKEINTRESOURCEW(FeatureItems[i]->IconId), IMAGE_ICON,
            IconWidth, IconHeight, LR_DEFAULTCOLOR);
        // The holder takes the icon over, freeing one from an earlier load. On a failure the icons
        // loaded so far stay held.
        icons_[i].reset(static_cast<HICON>(image));
        if (!icons_[i])
            return E_FAIL;
    }
    return S_OK;
}

HRESULT FeatureList::FillList()
{
    const WaitCursor waiting;
    {
        const RedrawPaused paused(ListWindow);
        if (!ListView_DeleteAllItems(ListWindow))
            return E_FAIL;
        for (int i = 0; i < FeatureCount; ++i) {
            LVITEMW item{};
            // Rows carry no text of their own; DrawItem supplies it from the feature.
            item.mask = LVIF_PARAM;
            item.iItem = i;
            item.lParam = reinterpret_cast<LPARAM>(FeatureItems[i]);
            if (ListView_InsertItem(ListWindow, &item) < 0)
                return E_FAIL;
        }
    }
    // Selected after the inner block has ended, so that redrawing is on again when the selection
    // changes.
    SelectItem(0);
    return S_OK;
}

HRESULT FeatureList::DrawItem(const DRAWITEMSTRUCT* request)
{
    if (!request)
        return E_OUTOFMEMORY;
    const auto* feature = reinterpret_cast<const FeatureItem*>(GetItemData(static_cast<int>(request->itemID)));
    if (!feature)
        return E_OUTOFMEMORY;
    // A row beyond the icon array is drawn without an icon.
    const HICON icon = request->itemID < icons_.size() ? icons_[request->itemID].get() : nullptr;
    return DrawTwoLineItem(
        request, ResourceString(feature->CaptionId), ResourceString(feature->DescriptionId), icon, false);
}

HRESULT FeatureList::OnItemActivated(int index)
{
    auto* feature = reinterpret_cast<FeatureItem*>(GetItemData(index));
    if (!feature)
        return E_OUTOFMEMORY;
    const HRESULT result = feature->Run(ListWindow);
    // Posted rather than sent, so that this call returns before the window handles the close.
    if (SUCCEEDED(result) && App.MainWindow.Settings.AutoExit && feature->CloseAfterRun)
        PostMessageW(App.MainWindow.Window, WM_CLOSE, 0, 0);
    return result;
}
