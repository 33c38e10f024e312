#include "app/features/StatisticsFeature.h"

#include "resources/resource.h"
#include "statistics/StatisticsDialog.h"

StatisticsFeature::StatisticsFeature()
    : FeatureItem(IDI_FEATURE_STATISTICS, IDS_FEATURE_STATISTICS, IDS_FEATURE_STATISTICS_DESC, false)
{
}

HRESULT StatisticsFeature::Run(HWND owner)
{
    // Whether the user looked at the figures or not, the program stays open
    // (CloseAfterRun is false), so the way the dialog ended does not matter.
    RunStatisticsDialog(owner);
    return S_OK;
}
