// The time or the date of a SYSTEMTIME as text in the user's default locale,
// as a heap copy owned by the caller.
#pragma once

#include "app/OwnedText.h"
#include "windows.h"

// GetTimeFormatW / GetDateFormatW with the flags. The text is null on every
// failure: E_INVALIDARG for a null time or result, E_FAIL when the platform
// refuses, E_OUTOFMEMORY when the text cannot be allocated.
HRESULT FormatLocalTime(const SYSTEMTIME* time, DWORD flags, OwnedText* text);
HRESULT FormatLocalDate(const SYSTEMTIME* time, DWORD flags, OwnedText* text);
