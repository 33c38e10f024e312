// lstrcmpW and lstrcmpiW: comparisons in the user's locale, as the device's
// are (word sort of CompareStringW), with its results turned into -1, 0, 1.
#include "winbase.h"
#include "winnls.h"
#include "nimbrel/wcrt.h"

namespace {

int Compare(LPCWSTR first, LPCWSTR second, DWORD flags)
{
    // A null text sorts before every other text, as an empty one would.
    if (!first || !second)
        return first == second ? 0 : first ? 1 : -1;
    const int result = CompareStringW(LOCALE_USER_DEFAULT, flags, first, -1, second, -1);
    if (result)
        return result - CSTR_EQUAL;
    // Without the locale's collation the texts still get an order, by unit.
    const int ordinal = flags & NORM_IGNORECASE ? _wcsicmp(first, second) : wcscmp(first, second);
    return ordinal < 0 ? -1 : ordinal > 0 ? 1 : 0;
}

}  // namespace

int WINAPI lstrcmpW(LPCWSTR first, LPCWSTR second)
{
    return Compare(first, second, 0);
}

int WINAPI lstrcmpiW(LPCWSTR first, LPCWSTR second)
{
    return Compare(first, second, NORM_IGNORECASE);
}
