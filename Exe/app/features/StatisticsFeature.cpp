#include "app/features/StatisticsFeature.h"

#include "resources/resource.h"

StatisticsFeature::StatisticsFeature()
    : FeatureItem(IDI_FEATURE_STATISTICS, IDS_FEATURE_STATISTICS, IDS_FEATURE_STATISTICS_DESC, false)
{
}

HRESULT StatisticsFeature::Run(HWND owner)
{
    // FIXME: the statistics dialog (template 610) is not written yet. It runs
    // here, owned by `owner`; until then the feature does nothing and says
    // so, which leaves the program open.
    (void)owner;
    return E_NOTIMPL;
}
