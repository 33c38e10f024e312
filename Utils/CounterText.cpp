// SetCounterText: "count/limit" as a window's text, such as the length of a
// text message against its 160 characters.
#include "Exports.h"

#include "strsafe.h"

namespace {

// Two numbers of up to eleven characters each would not fit, but the
// counters stay far below that.
constexpr std::size_t CounterCapacity = 20;

}  // namespace

HRESULT WINAPI SetCounterText(HWND window, int count, int limit)
{
    WCHAR text[CounterCapacity] = {};
    if (const HRESULT result = StringCchPrintfW(text, CounterCapacity, u"%d/%d", count, limit); FAILED(result))
        return result;
    if (!SetWindowTextW(window, text))
        return E_FAIL;
    return S_OK;
}
