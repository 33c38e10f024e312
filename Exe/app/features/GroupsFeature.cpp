#include "app/features/GroupsFeature.h"

#include "resources/resource.h"

GroupsFeature::GroupsFeature() : FeatureItem(IDI_FEATURE_GROUPS, IDS_FEATURE_GROUPS, IDS_FEATURE_GROUPS_DESC, true)
{
}

HRESULT GroupsFeature::Run(HWND owner)
{
    // FIXME: the groups dialog (template 601) is not written yet. It runs
    // here, owned by `owner`; until then the feature does nothing and says
    // so, which leaves the program open.
    (void)owner;
    return E_NOTIMPL;
}
