// The first feature: the platform's text composer addressed to the user's
// own number, which is asked for the first time.
#pragma once

#include "app/features/FeatureItem.h"

class OwnNumberFeature : public FeatureItem {
public:
    OwnNumberFeature();

    // Opens the composer for MyNumber, asking for the number first while it
    // is absent or empty; the composer's result, or that of asking.
    HRESULT Run(HWND owner) override;
};

// Asks for the user's own number in the text entry dialog, prefilled with the
// number the cellular line reports, and stores the confirmed text as
// MyNumber (written to the registry with the next save). E_FAIL when the
// dialog was cancelled.
HRESULT AskOwnNumber(HWND owner);
