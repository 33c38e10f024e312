#include "app/Settings.h"

#include "app/AppGlobals.h"
#include "app/BackupPasswordSetting.h"
#include "app/RegKey.h"
#include "app/ResourceString.h"
#include "app/ShellLibrary.h"
#include "app/framework/WaitCursor.h"

namespace {

constexpr LPCWSTR SettingsKey = u"Software\\Dovrane\\Nimbrel";
constexpr REGSAM SaveAccess = KEY_READ | KEY_SET_VALUE | KEY_CREATE_SUB_KEY;

// The capability that says the device sends texts marked as Unicode.
constexpr DWORD UnicodeSmsCapability = 0x200;

// "OneTimeMsg_264" and "OneTimeMsg_317".
struct HintValueName {
    explicit HintValueName(UINT stringId) { wsprintfW(text, u"%s_%d", u"OneTimeMsg", static_cast<int>(stringId)); }
    WCHAR text[32];
};

// A value read as a flag is 1 for any nonzero number; a value that cannot be
// read leaves the field as it was.
void ReadFlag(const RegKey& key, LPCWSTR name, BOOL& field)
{
    DWORD value = 0;
    if (key.QueryDword(name, value) == ERROR_SUCCESS)
        field = value ? TRUE : FALSE;
}

void ReadNumber(const RegKey& key, LPCWSTR name, DWORD& field)
{
    DWORD value = 0;
    if (key.QueryDword(name, value) == ERROR_SUCCESS)
        field = value;
}

void WriteDword(const RegKey& key, LPCWSTR name, DWORD value)
{
    RegSetValueExW(key.Handle(), name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof(value));
}

// The position of the hint in OneTimeHints, -1 for any other string.
int HintIndex(UINT stringId)
{
    for (int i = 0; i < Settings::OneTimeHintCount; ++i) {
        if (Settings::OneTimeHints[i] == stringId)
            return i;
    }
    return -1;
}

// The screen's vertical resolution in dots per inch, 0 when the screen's
// device context cannot be had.
int ScreenDpi()
{
    HDC screen = GetDC(nullptr);
    if (!screen)
        return 0;
    const int dpi = GetDeviceCaps(screen, LOGPIXELSY);
    ReleaseDC(nullptr, screen);
    return dpi;
}

}  // namespace

Settings::Settings() : UnicodeSms(QueryShellCapability(UnicodeSmsCapability) != 0)
{
}

HRESULT Settings::LoadSettings()
{
    WaitCursor waitCursor;
    AppTitle = CopyText(ResourceString(IDS_APP_TITLE));

    LPCWSTR replyText = ResourceString(IDS_DEFAULT_REPLY);
    WCHAR storedReply[ReplyTextLength + 1];
    RegKey key;
    if (key.Open(HKEY_CURRENT_USER, SettingsKey, KEY_READ) == ERROR_SUCCESS) {
        if (!App.RunHidden) {
            ReadFlag(key, u"SampleGrp", SampleGrp);
            WCHAR number[MyNumberLength + 1];
            DWORD characters = ARRAYSIZE(number);
            if (key.QueryString(u"MyNumber", number, characters) == ERROR_SUCCESS)
                SetMyNumber(number);
            for (int i = 0; i < OneTimeHintCount; ++i)
                ReadFlag(key, HintValueName(OneTimeHints[i]).text, OneTimeHintShown[i]);
        }
        ReadFlag(key, u"AutoExit", AutoExit);
        ReadFlag(key, u"AREnable", AREnable);
        ReadNumber(key, u"ARMode", ARMode);
        ReadNumber(key, u"ARWarn", ARWarn);
        DWORD characters = ARRAYSIZE(storedReply);
        if (key.QueryString(u"ARMsg", storedReply, characters) == ERROR_SUCCESS)
            replyText = storedReply;
    }
    SetReplyText(replyText);

    if (BoldFont)
        return S_OK;
    return CreateBoldFont();
}

HRESULT Settings::SaveSettings()
{
    WaitCursor waitCursor;
    if (App.RunHidden)
        return S_OK;
    RegKey key;
    if (key.Create(HKEY_CURRENT_USER, SettingsKey, nullptr, REG_OPTION_NON_VOLATILE, SaveAccess, nullptr) !=
        ERROR_SUCCESS)
        return E_FAIL;

    // Single writes that fail are let go: the rest of the settings still get
    // their chance.
    WriteDword(key, u"AREnable", AREnable ? 1 : 0);
    WriteDword(key, u"AutoExit", AutoExit ? 1 : 0);
    WriteDword(key, u"SampleGrp", SampleGrp ? 1 : 0);
    WriteDword(key, u"ARWarn", ARWarn);
    WriteDword(key, u"ARMode", ARMode);
    if (ARMsg)
        key.SetString(u"ARMsg", ARMsg.get(), REG_SZ);
    if (MyNumber)
        key.SetString(u"MyNumber", MyNumber.get(), REG_SZ);
    for (int i = 0; i < OneTimeHintCount; ++i)
        WriteDword(key, HintValueName(OneTimeHints[i]).text, OneTimeHintShown[i] ? 1 : 0);
    return S_OK;
}

HRESULT Settings::SetMyNumber(LPCWSTR text)
{
    if (!text)
        return E_OUTOFMEMORY;
    MyNumber = CopyText(text);
    return MyNumber ? S_OK : E_OUTOFMEMORY;
}

HRESULT Settings::SetReplyText(LPCWSTR text)
{
    if (!text)
        return E_OUTOFMEMORY;
    ARMsg = CopyText(text);
    return ARMsg ? S_OK : E_OUTOFMEMORY;
}

HRESULT Settings::ShowOneTimeHint(HWND owner, UINT stringId)
{
    if (App.RunHidden)
        return E_FAIL;
    const int hint = HintIndex(stringId);
    if (hint < 0 || OneTimeHintShown[hint])
        return E_FAIL;
    MessageBoxW(owner, ResourceString(stringId), AppTitle.get(), MB_OK | MB_ICONINFORMATION);
    OneTimeHintShown[hint] = TRUE;
    return S_OK;
}

HRESULT Settings::CreateBoldFont()
{
    LOGFONTW font{};
    HGDIOBJ systemFont = GetStockObject(SYSTEM_FONT);
    if (!systemFont || GetObjectW(systemFont, sizeof(font), &font) == 0)
        return E_FAIL;
    // Without the screen's resolution there is no height to ask for; the
    // labels then keep the dialog font.
    const int dpi = ScreenDpi();
    if (dpi <= 0)
        return S_OK;
    font.lfWeight = FW_BOLD;
    font.lfHeight = -(10 * dpi) / 72;
    BoldFont.reset(CreateFontIndirectW(&font));
    return S_OK;
}

HRESULT Settings::ReadBackupPassword(SecretText& password) const
{
    return BackupPasswordSetting::Read(password);
}
