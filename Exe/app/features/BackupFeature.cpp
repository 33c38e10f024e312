#include "app/features/BackupFeature.h"

#include "app/framework/ModalDialog.h"
#include "backup/BackupMenuDialog.h"
#include "resources/resource.h"

BackupFeature::BackupFeature() : FeatureItem(IDI_FEATURE_BACKUP, IDS_FEATURE_BACKUP, IDS_FEATURE_BACKUP_DESC, true)
{
}

HRESULT BackupFeature::Run(HWND owner)
{
    // The dialog tells the user what happened; with AutoExit the program
    // closes after the backup dialog however it ended.
    BackupMenuDialog dialog;
    RunModalDialog(owner, IDD_BACKUP, dialog);
    return S_OK;
}
