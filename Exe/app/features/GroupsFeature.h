// Groups: the group list, where activating a group opens the text composer
// addressed to all its members.
#pragma once

#include "app/features/FeatureItem.h"

class GroupsFeature : public FeatureItem {
public:
    GroupsFeature();

    // 0 when the groups dialog ended with OK, E_FAIL otherwise.
    HRESULT Run(HWND owner) override;
};
