// Scheduled texts: the list of texts waiting for their sending time.
#pragma once

#include "app/features/FeatureItem.h"

class ScheduleFeature : public FeatureItem {
public:
    ScheduleFeature();

    // 0 however the scheduled-messages dialog ended.
    HRESULT Run(HWND owner) override;
};
