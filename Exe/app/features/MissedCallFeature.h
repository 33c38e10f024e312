// Missed calls: the settings of the automatic reply to missed calls.
#pragma once

#include "app/features/FeatureItem.h"

class MissedCallFeature : public FeatureItem {
public:
    MissedCallFeature();

    // 0 when the missed-call settings dialog ended with OK, E_FAIL otherwise.
    HRESULT Run(HWND owner) override;
};
