#include "app/features/BackupFeature.h"

#include "resources/resource.h"

BackupFeature::BackupFeature() : FeatureItem(IDI_FEATURE_BACKUP, IDS_FEATURE_BACKUP, IDS_FEATURE_BACKUP_DESC, true)
{
}

HRESULT BackupFeature::Run(HWND owner)
{
    // FIXME: the backup dialog (template 612) is not written yet. It runs
    // here, owned by `owner`; until then the feature does nothing and says
    // so, which leaves the program open.
    (void)owner;
    return E_NOTIMPL;
}
