#include "app/features/MissedCallFeature.h"

#include "resources/resource.h"

MissedCallFeature::MissedCallFeature()
    : FeatureItem(IDI_FEATURE_MISSEDCALLS, IDS_FEATURE_MISSEDCALLS, IDS_FEATURE_MISSEDCALLS_DESC, true)
{
}

HRESULT MissedCallFeature::Run(HWND owner)
{
    // FIXME: the missed-call settings dialog (template 603) is not written yet. It runs
    // here, owned by `owner`; until then the feature does nothing and says
    // so, which leaves the program open.
    (void)owner;
    return E_NOTIMPL;
}
