/*
 * Opens the text composer for the user's own number, which is kept in the main window's settings.
 * Run goes straight to ComposeSms when a number is stored; otherwise AskOwnNumber must succeed
 * first, and its failure ends the run before the composer opens.
 */
#include "app/features/OwnNumberFeature.h"

#include "app/AppGlobals.h"
#include "app/TextEntryDialog.h"
#include "app/UtilityLibrary.h"
#include "app/framework/ModalDialog.h"
#include "resources/resource.h"

namespace {

// The own number is the cellular line's first address.
constexpr DWORD CellularAddress = 1;
constexpr UINT ReportedNumberCapacity = 256;

bool HasNumber(const Settings& settings)
{
    // MyNumber can be null, so the pointer is tested before its first character.
    return settings.MyNumber && settings.MyNumber[0] != 0;
}

}  // namespace

OwnNumberFeature::OwnNumberFeature()
    : FeatureItem(IDI_FEATURE_OWNNUMBER, IDS_FEATURE_OWNNUMBER, IDS_FEATURE_OWNNUMBER_DESC, true)
{
}

HRESULT OwnNumberFeature::Run(HWND owner)
{
    const Settings& settings = App.MainWindow.Settings;
    if (HasNumber(settings))
        return ComposeSms(settings.MyNumber.get());
    const HRESULT asked = AskOwnNumber(owner);
    if (FAILED(asked))
        return asked;
    // The reference sees the value AskOwnNumber has just stored, so the pointer is fetched here
    // and not before asking.
    return ComposeSms(settings.MyNumber.get());
}

HRESULT AskOwnNumber(HWND owner)
{
    // Only a suggestion: when the line reports nothing, the field starts
    // empty.
    WCHAR reported[ReportedNumberCapacity] = {};
    GetOwnPhoneNumber(reported, ReportedNumberCapacity, CellularAddress);

    TextEntryDialog dialog(IDS_PROMPT_OWNNUMBER, true, reported);
    if (RunModalDialog(owner, IDD_TEXT_ENTRY, dialog) != IDOK)
        return E_FAIL;
    return App.MainWindow.Settings.SetMyNumber(dialog.Text());
}
