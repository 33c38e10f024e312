// The user's settings: one record that lives inside the main window object
// for the whole run. It is filled from its defaults and the registry key
// HKEY_CURRENT_USER\Software\Dovrane\Nimbrel when the main window is created
// and written back when the main window goes and when the settings dialog is
// confirmed; in between, dialogs read and change the fields directly.
//
// Hidden runs (AppGlobals::RunHidden) show no wait cursor and no hints, skip
// the values only the user interface needs and never write the key.
#pragma once

#include "app/FontHolder.h"
#include "app/OwnedText.h"
#include "app/SecretText.h"
#include "resources/resource.h"
#include "windows.h"

class Settings {
public:
    // The hints shown once, in the order of OneTimeHintShown.
    static constexpr UINT OneTimeHints[] = {IDS_HINT_START, IDS_HINT_STATISTICS};
    static constexpr int OneTimeHintCount = 2;

    // Longest texts, without the terminator.
    static constexpr DWORD MyNumberLength = 256;
    static constexpr DWORD ReplyTextLength = 160;

    // The defaults; UnicodeSms from the shell's capability query.
    Settings();
    Settings(const Settings&) = delete;
    Settings& operator=(const Settings&) = delete;

    // Reads the key over the defaults; creates BoldFont on the first load,
    // whose failure (no system font) is the result.
    HRESULT LoadSettings();
    // Writes every stored value; E_FAIL when the key cannot be created. Does
    // nothing in hidden runs.
    HRESULT SaveSettings();

    // Replace the text with a copy. E_OUTOFMEMORY for a null text (the old
    // one stays) or a failed copy (the old one is gone).
    HRESULT SetMyNumber(LPCWSTR text);
    HRESULT SetReplyText(LPCWSTR text);

    // Shows hint 264 or 317 once: E_FAIL in hidden runs, for another id and
    // when the hint has been shown before. The flag reaches the registry with
    // the next save.
    HRESULT ShowOneTimeHint(HWND owner, UINT stringId);

    // BoldFont: the system font in bold at 10 points of the screen's DPI. The
    // result is 0 even when the font cannot be created (BoldFont stays
    // empty); E_FAIL when the system font cannot be had.
    HRESULT CreateBoldFont();

    // The password of backup volumes, from the installation
    // (BackupPasswordSetting); read when a volume is made or opened, so that
    // the record never holds it.
    HRESULT ReadBackupPassword(SecretText& password) const;

    // Warning period in seconds before a missed-call reply.
    DWORD ARWarn = 10;
    // Which callers get a missed-call reply.
    DWORD ARMode = 1;
    // Close the program after a feature and after a hidden run.
    BOOL AutoExit = FALSE;
    // Missed-call replies are on.
    BOOL AREnable = FALSE;
    // The sample groups have been created once.
    BOOL SampleGrp = FALSE;
    // Bold label font of the dialogs; made by the first load.
    FontHolder BoldFont;
    // The user's own number; absent (null, not empty) until read or entered.
    OwnedText MyNumber;
    // The missed-call reply text.
    OwnedText ARMsg;
    // Title of the main window and caption of every message box.
    OwnedText AppTitle;
    // New texts are marked as Unicode texts.
    bool UnicodeSms = false;

    // One flag per entry of OneTimeHints.
    BOOL OneTimeHintShown[OneTimeHintCount] = {FALSE, FALSE};
};
