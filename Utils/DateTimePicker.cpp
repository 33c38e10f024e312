// InitDateTimePicker: one picker for a date and a time of day to the minute,
// in the user's own date and time formats.
#include "Exports.h"

#include <string>

#include "commctrl.h"
#include "strsafe.h"

#include "TimeFormat.h"

namespace {

// The locale texts and the picker format, terminator included.
constexpr int FormatCapacity = 80;

}  // namespace

HRESULT WINAPI InitDateTimePicker(HWND picker, const SYSTEMTIME* time)
{
    if (!time)
        return E_OUTOFMEMORY;
    WCHAR dateFormat[FormatCapacity] = {};
    WCHAR timeFormat[FormatCapacity] = {};
    if (GetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_SSHORTDATE, dateFormat, FormatCapacity) == 0)
        return E_FAIL;
    if (GetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_STIMEFORMAT, timeFormat, FormatCapacity) == 0)
        return E_FAIL;
    const std::u16string minutesFormat = RemoveSeconds(timeFormat);

    WCHAR pickerFormat[FormatCapacity] = {};
    if (const HRESULT result =
            StringCchPrintfW(pickerFormat, FormatCapacity, u"%s %s", dateFormat, minutesFormat.c_str());
        FAILED(result))
        return result;
    // A window that is no picker takes neither; the caller hears of it
    // rather than being told the picker shows the time.
    if (!DateTime_SetFormat(picker, pickerFormat))
        return E_FAIL;
    if (!DateTime_SetSystemtime(picker, GDT_VALID, time))
        return E_FAIL;
    return S_OK;
}
