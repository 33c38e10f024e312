#include "app/features/ScheduleFeature.h"

#include "resources/resource.h"
#include "scheduler/ScheduledListDialog.h"

ScheduleFeature::ScheduleFeature()
    : FeatureItem(IDI_FEATURE_SCHEDULE, IDS_FEATURE_SCHEDULE, IDS_FEATURE_SCHEDULE_DESC, true)
{
}

// However the list ends, the feature counts as used: every change made in it
// is stored and scheduled already.
HRESULT ScheduleFeature::Run(HWND owner)
{
    RunScheduledListDialog(owner);
    return S_OK;
}
