/*
 * Builds the missed-call entry and hands its run to the settings dialog, passing that call's
 * result through unchanged.
 */
#include "app/features/MissedCallFeature.h"

#include "missedcall/MissedCallSettingsDialog.h"
#include "resources/resource.h"

MissedCallFeature::MissedCallFeature()
    : FeatureItem(IDI_FEATURE_MISSEDCALLS, IDS_FEATURE_MISSEDCALLS, IDS_FEATURE_MISSEDCALLS_DESC, true)
{
}

HRESULT MissedCallFeature::Run(HWND owner)
{
    return RunMissedCallSettings(owner);
}
