// The main window's list of the six features (control 650): each row shows
// the feature's icon, its caption in bold and its description. Activating a
// row runs the feature, owned by the list; after a successful run the program
// closes when AutoExit is set and the feature allows it.
#pragma once

#include <array>

#include "app/features/FeatureItems.h"
#include "app/framework/GdiHolders.h"
#include "app/framework/OwnerDrawListView.h"
#include "windows.h"

class FeatureList : public OwnerDrawListView {
public:
    FeatureList();
    ~FeatureList() override;

    // E_OUTOFMEMORY for a row without a feature; otherwise the feature's
    // result.
    HRESULT OnItemActivated(int index) override;
    HRESULT DrawItem(const DRAWITEMSTRUCT* request) override;

    // Loads the features' icons at the list's icon size; E_FAIL for the first
    // one that cannot be loaded.
    HRESULT LoadIcons();
    // Puts the six features into the list in display order and selects the
    // first; E_FAIL when the list refuses a deletion or an insertion.
    HRESULT FillList();

private:
    // In display order; destroyed with the list.
    std::array<IconHolder, FeatureCount> icons_;
};
