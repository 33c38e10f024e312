// Backup, restore and export of the Inbox and Sent folders.
#pragma once

#include "app/features/FeatureItem.h"

class BackupFeature : public FeatureItem {
public:
    BackupFeature();

    // 0 however the backup dialog ended.
    HRESULT Run(HWND owner) override;
};
