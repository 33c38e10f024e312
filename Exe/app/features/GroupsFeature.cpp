/*
 * Runs the group list as a modal dialog and turns its ending into a result, with only IDOK
 * counting as success.
 */
#include "app/features/GroupsFeature.h"

#include "app/framework/ModalDialog.h"
#include "contacts/GroupListDialog.h"
#include "resources/resource.h"

GroupsFeature::GroupsFeature() : FeatureItem(IDI_FEATURE_GROUPS, IDS_FEATURE_GROUPS, IDS_FEATURE_GROUPS_DESC, true)
{
}

HRESULT GroupsFeature::Run(HWND owner)
{
    GroupListDialog dialog;
    return RunModalDialog(owner, IDD_GROUPS, dialog) == IDOK ? S_OK : E_FAIL;
}
