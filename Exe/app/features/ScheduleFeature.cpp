#include "app/features/ScheduleFeature.h"

#include "resources/resource.h"

ScheduleFeature::ScheduleFeature()
    : FeatureItem(IDI_FEATURE_SCHEDULE, IDS_FEATURE_SCHEDULE, IDS_FEATURE_SCHEDULE_DESC, true)
{
}

HRESULT ScheduleFeature::Run(HWND owner)
{
    // FIXME: the scheduled-messages dialog (template 608) is not written yet. It runs
    // here, owned by `owner`; until then the feature does nothing and says
    // so, which leaves the program open.
    (void)owner;
    return E_NOTIMPL;
}
