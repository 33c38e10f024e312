/*
 * Measures a font's base units and uses such units to scale dialog units to pixels. A dialog's
 * units are measured when it is made and kept in its state, so MapDialogRect answers with the same
 * scale that placed the controls. GetDialogBaseUnits measures the system font on each call
 * instead.
 */
#include "user/DialogUnits.h"

#include <cstdlib>

#include "wingdi.h"

#include "user/ApiGuard.h"
#include "user/DialogState.h"
#include "user/Window.h"
#include "user/WindowTable.h"

namespace nimbrel::user {

int ScaleRounded(int a, int b, int c)
{
    if (c == 0)
        return 0;
    // Multiplied in 64 bits so that the product cannot overflow before the division. For 5 * 6 / 4
    // the quotient is 7 and the remainder 2; twice 2 reaches 4, so the result is 8, and -5 gives
    // -8.
    const long long product = static_cast<long long>(a) * b;
    long long quotient = product / c;
    const long long remainder = product % c;
    // Halves round away from zero.
    if (2 * std::llabs(remainder) >= std::llabs(c))
        quotient += ((product < 0) != (c < 0)) ? -1 : 1;
    return static_cast<int>(quotient);
}

SIZE BaseUnitsOf(HFONT font)
{
    SIZE units{4, 8};
    const HDC dc = GetDC(nullptr);
    if (!dc)
        return units;
    const HGDIOBJ previous = SelectObject(dc, font);
    TEXTMETRICW metrics{};
    SIZE letters{};
    static const WCHAR alphabet[] = u"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
    if (GetTextMetricsW(dc, &metrics) && GetTextExtentPoint32W(dc, alphabet, 52, &letters) && metrics.tmHeight > 0) {
        // The average letter width, rounded: 52 letters 340 pixels wide give 340 / 26 = 13, then
        // (13 + 1) / 2 = 7.
        units.cx = (letters.cx / 26 + 1) / 2;
        units.cy = metrics.tmHeight;
    }
    // The caller's font is taken out of the context before the context is given back.
    if (previous)
        SelectObject(dc, previous);
    ReleaseDC(nullptr, dc);
    // A width of 0 would turn every horizontal conversion into 0.
    if (units.cx <= 0)
        units.cx = 4;
    return units;
}

WORD DialogTemplateId(HWND hwnd)
{
    Lock lock(UserMutex());
    const auto window = WindowTable::Get().Find(hwnd);
    return window && window->dialog ? window->dialog->templateId : 0;
}

}  // namespace nimbrel::user

using namespace nimbrel::user;

BOOL WINAPI MapDialogRect(HWND dialog, LPRECT rect)
{
    if (!rect) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    Lock lock(UserMutex());
    const auto window = WindowTable::Get().Find(dialog, true);
    if (!window)
        return FALSE;
    if (!window->dialog) {
        SetLastError(ERROR_WINDOW_NOT_DIALOG);
        return FALSE;
    }
    const SIZE base = window->dialog->baseUnits;
    rect->left = ScaleRounded(rect->left, base.cx, 4);
    rect->right = ScaleRounded(rect->right, base.cx, 4);
    rect->top = ScaleRounded(rect->top, base.cy, 8);
    rect->bottom = ScaleRounded(rect->bottom, base.cy, 8);
    return TRUE;
}

LONG WINAPI GetDialogBaseUnits()
{
    return Guarded<LONG>(0, [] {
        const SIZE base = BaseUnitsOf(static_cast<HFONT>(GetStockObject(SYSTEM_FONT)));
        return MAKELONG(base.cx, base.cy);
    });
}
