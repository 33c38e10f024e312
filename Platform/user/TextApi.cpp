// Window texts and the texts and numbers of dialog items. Each goes through
// WM_SETTEXT / WM_GETTEXT, so a control keeps its text its own way and a
// window of another thread is served on its thread.
#include <string>

#include "winbase.h"
#include "wingdi.h"
#include "winuser.h"

#include "user/ApiGuard.h"
#include "user/MessageDelivery.h"

using namespace nimbrel::user;

// Both tests are needed: delivered says the message arrived, result says the window accepted the
// text.
BOOL WINAPI SetWindowTextW(HWND window, LPCWSTR text)
{
    return Guarded<BOOL>(FALSE, [&]() -> BOOL {
        bool delivered = false;
        const LRESULT result = Send(window, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text), &delivered);
        return delivered && result ? TRUE : FALSE;
    });
}

int WINAPI GetWindowTextW(HWND window, LPWSTR text, int maxCount)
{
    return Guarded<int>(0, [&]() -> int {
        if (!text || maxCount <= 0)
            return 0;
        // Ended before the send, so the caller reads an empty string if nothing gets written.
        text[0] = 0;
        return static_cast<int>(
            Send(window, WM_GETTEXT, static_cast<WPARAM>(maxCount), reinterpret_cast<LPARAM>(text)));
    });
}

int WINAPI GetWindowTextLengthW(HWND window)
{
    return Guarded<int>(0, [&] { return static_cast<int>(Send(window, WM_GETTEXTLENGTH, 0, 0)); });
}

BOOL WINAPI SetDlgItemTextW(HWND dialog, int id, LPCWSTR text)
{
    const HWND item = GetDlgItem(dialog, id);
    return item ? SetWindowTextW(item, text) : FALSE;
}

UINT WINAPI GetDlgItemTextW(HWND dialog, int id, LPWSTR text, int maxCount)
{
    // Cleared here as well, because GetWindowTextW is not reached when the item is missing;
    // GetDlgItemInt relies on this for its local buffer.
    if (text && maxCount > 0)
        text[0] = 0;
    const HWND item = GetDlgItem(dialog, id);
    return item ? static_cast<UINT>(GetWindowTextW(item, text, maxCount)) : 0;
}

BOOL WINAPI SetDlgItemInt(HWND dialog, int id, UINT value, BOOL isSigned)
{
    return Guarded<BOOL>(FALSE, [&]() -> BOOL {
        // The same bits print differently: 0xFFFFFFFF gives "-1" when signed and "4294967295" when
        // not.
        const std::string digits =
            isSigned ? std::to_string(static_cast<int>(value)) : std::to_string(static_cast<unsigned>(value));
        // Digits and the minus sign are ASCII, so widening each char yields valid UTF-16.
        const std::u16string text(digits.begin(), digits.end());
        return SetDlgItemTextW(dialog, id, text.c_str());
    });
}

// Accepts spaces, a sign if isSigned, at least one digit, then spaces up to the end. The result 0
// is ambiguous; only translated tells the number 0 from a failure.
UINT WINAPI GetDlgItemInt(HWND dialog, int id, BOOL* translated, BOOL isSigned)
{
    if (translated)
        *translated = FALSE;
    WCHAR text[64];
    if (!GetDlgItemTextW(dialog, id, text, 64) && !IsWindow(GetDlgItem(dialog, id)))
        return 0;
    const WCHAR* p = text;
    while (*p == u' ')
        ++p;
    bool negative = false;
    if (isSigned && (*p == u'-' || *p == u'+')) {
        negative = *p == u'-';
        ++p;
    }
    if (*p < u'0' || *p > u'9')
        return 0;
    unsigned long long value = 0;
    // The negative range reaches one further, so "-2147483648" is accepted and "2147483648" is not
    // when signed.
    const unsigned long long limit = isSigned ? (negative ? 0x80000000ULL : 0x7FFFFFFFULL) : 0xFFFFFFFFULL;
    for (; *p >= u'0' && *p <= u'9'; ++p) {
        value = value * 10 + static_cast<unsigned>(*p - u'0');
        // Checked after each digit, so value cannot grow far enough to overflow its 64 bits.
        if (value > limit)
            return 0;
    }
    while (*p == u' ')
        ++p;
    // Anything left over rejects the whole text: "12a" fails rather than giving 12.
    if (*p != 0)
        return 0;
    if (translated)
        *translated = TRUE;
    // Negated in 64 bits, where 0x80000000 still fits, then cut to 32: "-5" returns 0xFFFFFFFB.
    if (negative)
        return static_cast<UINT>(-static_cast<long long>(value));
    return static_cast<UINT>(value);
}

// A missing item gives 0, which the message itself may also return; GetDlgItem sets the last
// error.
LRESULT WINAPI SendDlgItemMessageW(HWND dialog, int id, UINT message, WPARAM wParam, LPARAM lParam)
{
    const HWND item = GetDlgItem(dialog, id);
    return item ? SendMessageW(item, message, wParam, lParam) : 0;
}
