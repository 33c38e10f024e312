// Statistics: counts of texts per contact, weekday and hour. The program
// stays open after it even with AutoExit, so the user can come back to it.
#pragma once

#include "app/features/FeatureItem.h"

class StatisticsFeature : public FeatureItem {
public:
    StatisticsFeature();

    // 0 however the statistics dialog ended.
    HRESULT Run(HWND owner) override;
};
