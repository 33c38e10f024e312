/*
 * Formats a time or a date through one shared routine, which takes the platform function as a
 * parameter.
 */
#include "app/LocalTimeText.h"

namespace {

using FormatFunction = int(WINAPI*)(LCID, DWORD, const SYSTEMTIME*, LPCWSTR, LPWSTR, int);

HRESULT FormatLocal(FormatFunction format, const SYSTEMTIME* time, DWORD flags, OwnedText* text)
{
    if (!text)
        return E_INVALIDARG;
    // Emptied before the time is checked, so that no failure leaves an old text behind.
    text->reset();
    if (!time)
        return E_INVALIDARG;
    // With no buffer the call reports the length needed, terminator included, so the allocation
    // adds nothing.
    const int length = format(LOCALE_USER_DEFAULT, flags, time, nullptr, nullptr, 0);
    if (length <= 0)
        return E_FAIL;
    OwnedText formatted = AllocateText(static_cast<std::size_t>(length));
    if (!formatted)
        return E_OUTOFMEMORY;
    if (format(LOCALE_USER_DEFAULT, flags, time, nullptr, formatted.get(), length) == 0)
        return E_FAIL;
    *text = std::move(formatted);
    return S_OK;
}

}  // namespace

HRESULT FormatLocalTime(const SYSTEMTIME* time, DWORD flags, OwnedText* text)
{
    return FormatLocal(GetTimeFormatW, time, flags, text);
}

HRESULT FormatLocalDate(const SYSTEMTIME* time, DWORD flags, OwnedText* text)
{
    return FormatLocal(GetDateFormatW, time, flags, text);
}
