// VarBstrFromDate: an automation date as text in the locale's short date
// and time formats, as the platform writes dates for display.
#include "oleauto.h"

#include <string>

#include "winbase.h"
#include "winnls.h"

namespace {

// GetDateFormatW or GetTimeFormatW into a string: the length query, then
// the text. False when either call fails.
template <typename FormatFunction>
bool FormatPart(FormatFunction format, LCID locale, DWORD flags, const SYSTEMTIME& time, std::u16string& out)
{
    const int length = format(locale, flags, &time, nullptr, nullptr, 0);
    if (length <= 0)
        return false;
    std::u16string text(static_cast<std::size_t>(length), u'\0');
    if (format(locale, flags, &time, nullptr, text.data(), length) <= 0)
        return false;
    text.resize(static_cast<std::size_t>(length - 1));
    out += text;
    return true;
}

}  // namespace

HRESULT VarBstrFromDate(DATE date, LCID locale, ULONG flags, BSTR* out)
{
    if (!out)
        return E_INVALIDARG;
    *out = nullptr;
    if ((flags & ~(VAR_TIMEVALUEONLY | VAR_DATEVALUEONLY | LOCALE_NOUSEROVERRIDE))
        || (flags & VAR_TIMEVALUEONLY && flags & VAR_DATEVALUEONLY))
        return E_INVALIDARG;
    SYSTEMTIME time{};
    if (!VariantTimeToSystemTime(date, &time))
        return E_INVALIDARG;

    // Day 0 stands for no date at all, so its values show as a time alone;
    // midnight of any other day shows as the date alone.
    const bool dayZero = time.wYear == 1899 && time.wMonth == 12 && time.wDay == 30;
    const bool midnight = !time.wHour && !time.wMinute && !time.wSecond;
    bool showDate = !dayZero;
    bool showTime = dayZero || !midnight;
    if (flags & VAR_TIMEVALUEONLY) {
        showDate = false;
        showTime = true;
    }
    if (flags & VAR_DATEVALUEONLY) {
        showDate = true;
        showTime = false;
    }

    const DWORD overrideFlag = flags & LOCALE_NOUSEROVERRIDE;
    std::u16string text;
    if (showDate && !FormatPart(GetDateFormatW, locale, DATE_SHORTDATE | overrideFlag, time, text))
        return E_INVALIDARG;
    if (showDate && showTime)
        text += u' ';
    if (showTime && !FormatPart(GetTimeFormatW, locale, overrideFlag, time, text))
        return E_INVALIDARG;

    *out = SysAllocStringLen(text.data(), static_cast<UINT>(text.size()));
    return *out ? S_OK : E_OUTOFMEMORY;
}
