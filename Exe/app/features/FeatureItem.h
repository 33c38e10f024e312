// One entry of the main window's feature list: what it shows (an icon, a bold
// caption and a one-line description, all from the resource library) and
// what activating it does. The six entries are static objects of the process
// (FeatureItems.h).
#pragma once

#include "windows.h"

class FeatureItem {
public:
    FeatureItem(UINT iconId, UINT captionId, UINT descriptionId, bool closeAfterRun);
    virtual ~FeatureItem();
    FeatureItem(const FeatureItem&) = delete;
    FeatureItem& operator=(const FeatureItem&) = delete;

    // Runs the feature, normally a modal dialog owned by `owner`. A negative
    // result (failed or cancelled) never closes the program.
    virtual HRESULT Run(HWND owner) = 0;

    // With AutoExit set, the program closes after a successful run.
    bool CloseAfterRun;
    UINT IconId;
    // Strings of the first and the second line.
    UINT CaptionId;
    UINT DescriptionId;
};
