// The safe string functions. Every function checks the destination before it
// writes: an unusable destination is left alone, a usable one always ends up
// zero-terminated, so a caller that ignores the result still holds a valid
// (possibly shortened) text.
#include "strsafe.h"

#include "kernel/WideFormat.h"

namespace {

// A destination holds at most STRSAFE_MAX_CCH characters, so this bound on a
// source never cuts a copy short.
constexpr std::size_t NoLimit = STRSAFE_MAX_CCH;

bool ValidCount(std::size_t cch)
{
    return cch > 0 && cch <= STRSAFE_MAX_CCH;
}

bool ValidDestination(const WCHAR* dest, std::size_t cch)
{
    return dest && ValidCount(cch);
}

// A byte size counts whole characters only; a single odd byte holds none.
bool ValidByteSize(std::size_t cb)
{
    return cb <= static_cast<std::size_t>(STRSAFE_MAX_CCH) * sizeof(WCHAR);
}

// Copies at most `limit` characters of source, stopping at its terminator,
// into dest[0 .. cchDest) and terminates it.
HRESULT CopyBounded(WCHAR* dest, std::size_t cchDest, const WCHAR* source, std::size_t limit)
{
    std::size_t i = 0;
    for (; i < limit && source[i]; ++i) {
        if (i + 1 == cchDest) {
            dest[i] = 0;
            return STRSAFE_E_INSUFFICIENT_BUFFER;
        }
        dest[i] = source[i];
    }
    dest[i] = 0;
    return S_OK;
}

// The length of dest's text if it is terminated within cchDest.
bool TerminatedLength(const WCHAR* dest, std::size_t cchDest, std::size_t& length)
{
    for (length = 0; length < cchDest; ++length) {
        if (!dest[length])
            return true;
    }
    return false;
}

HRESULT Copy(WCHAR* dest, std::size_t cchDest, const WCHAR* source, std::size_t limit)
{
    if (!ValidDestination(dest, cchDest))
        return STRSAFE_E_INVALID_PARAMETER;
    if (!source || limit > STRSAFE_MAX_CCH) {
        dest[0] = 0;
        return STRSAFE_E_INVALID_PARAMETER;
    }
    return CopyBounded(dest, cchDest, source, limit);
}

HRESULT Append(WCHAR* dest, std::size_t cchDest, const WCHAR* source, std::size_t limit)
{
    if (!ValidDestination(dest, cchDest))
        return STRSAFE_E_INVALID_PARAMETER;
    // A destination that is not a terminated text is left untouched: there
    // is no safe place to append to.
    std::size_t length = 0;
    if (!TerminatedLength(dest, cchDest, length))
        return STRSAFE_E_INVALID_PARAMETER;
    if (!source || limit > STRSAFE_MAX_CCH)
        return STRSAFE_E_INVALID_PARAMETER;
    return CopyBounded(dest + length, cchDest - length, source, limit);
}

HRESULT Print(WCHAR* dest, std::size_t cchDest, const WCHAR* format, va_list args)
{
    if (!ValidDestination(dest, cchDest))
        return STRSAFE_E_INVALID_PARAMETER;
    const auto result = nimbrel::kernel::FormatWide(dest, cchDest - 1, format, args);
    if (result.status == nimbrel::kernel::FormatStatus::BadFormat) {
        dest[0] = 0;
        return STRSAFE_E_INVALID_PARAMETER;
    }
    dest[result.length] = 0;
    return result.status == nimbrel::kernel::FormatStatus::Truncated ? STRSAFE_E_INSUFFICIENT_BUFFER : S_OK;
}

}  // namespace

HRESULT StringCchLengthW(STRSAFE_PCNZWCH text, std::size_t cchMax, std::size_t* cchLength)
{
    std::size_t length = 0;
    if (!text || cchMax > STRSAFE_MAX_CCH || !TerminatedLength(text, cchMax, length)) {
        if (cchLength)
            *cchLength = 0;
        return STRSAFE_E_INVALID_PARAMETER;
    }
    if (cchLength)
        *cchLength = length;
    return S_OK;
}

HRESULT StringCbLengthW(STRSAFE_PCNZWCH text, std::size_t cbMax, std::size_t* cbLength)
{
    std::size_t length = 0;
    if (!ValidByteSize(cbMax)) {
        if (cbLength)
            *cbLength = 0;
        return STRSAFE_E_INVALID_PARAMETER;
    }
    const HRESULT result = StringCchLengthW(text, cbMax / sizeof(WCHAR), &length);
    if (cbLength)
        *cbLength = length * sizeof(WCHAR);
    return result;
}

HRESULT StringCchCopyW(STRSAFE_LPWSTR dest, std::size_t cchDest, STRSAFE_LPCWSTR source)
{
    return Copy(dest, cchDest, source, NoLimit);
}

HRESULT StringCchCopyNW(STRSAFE_LPWSTR dest, std::size_t cchDest, STRSAFE_PCNZWCH source, std::size_t cchToCopy)
{
    return Copy(dest, cchDest, source, cchToCopy);
}

HRESULT StringCbCopyW(STRSAFE_LPWSTR dest, std::size_t cbDest, STRSAFE_LPCWSTR source)
{
    if (!ValidByteSize(cbDest))
        return STRSAFE_E_INVALID_PARAMETER;
    return Copy(dest, cbDest / sizeof(WCHAR), source, NoLimit);
}

HRESULT StringCchCatW(STRSAFE_LPWSTR dest, std::size_t cchDest, STRSAFE_LPCWSTR source)
{
    return Append(dest, cchDest, source, NoLimit);
}

HRESULT StringCchCatNW(STRSAFE_LPWSTR dest, std::size_t cchDest, STRSAFE_PCNZWCH source, std::size_t cchToAppend)
{
    return Append(dest, cchDest, source, cchToAppend);
}

HRESULT StringCbCatW(STRSAFE_LPWSTR dest, std::size_t cbDest, STRSAFE_LPCWSTR source)
{
    if (!ValidByteSize(cbDest))
        return STRSAFE_E_INVALID_PARAMETER;
    return Append(dest, cbDest / sizeof(WCHAR), source, NoLimit);
}

HRESULT StringCchVPrintfW(STRSAFE_LPWSTR dest, std::size_t cchDest, STRSAFE_LPCWSTR format, va_list args)
{
    return Print(dest, cchDest, format, args);
}

HRESULT StringCchPrintfW(STRSAFE_LPWSTR dest, std::size_t cchDest, STRSAFE_LPCWSTR format, ...)
{
    va_list args;
    va_start(args, format);
    const HRESULT result = Print(dest, cchDest, format, args);
    va_end(args);
    return result;
}

HRESULT StringCbVPrintfW(STRSAFE_LPWSTR dest, std::size_t cbDest, STRSAFE_LPCWSTR format, va_list args)
{
    if (!ValidByteSize(cbDest))
        return STRSAFE_E_INVALID_PARAMETER;
    return Print(dest, cbDest / sizeof(WCHAR), format, args);
}

HRESULT StringCbPrintfW(STRSAFE_LPWSTR dest, std::size_t cbDest, STRSAFE_LPCWSTR format, ...)
{
    va_list args;
    va_start(args, format);
    const HRESULT result = StringCbVPrintfW(dest, cbDest, format, args);
    va_end(args);
    return result;
}
