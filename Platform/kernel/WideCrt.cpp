// The C runtime's wide-string functions on WCHAR texts.
#include "nimbrel/wcrt.h"

#include <unicode/uchar.h>

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <type_traits>

#include "kernel/WideFormat.h"

namespace {

int Sign(int difference)
{
    return difference < 0 ? -1 : difference > 0 ? 1 : 0;
}

int DigitValue(WCHAR c)
{
    if (c >= u'0' && c <= u'9')
        return c - u'0';
    if (c >= u'a' && c <= u'z')
        return c - u'a' + 10;
    if (c >= u'A' && c <= u'Z')
        return c - u'A' + 10;
    // Larger than any base allowed, so digit loops stop at other characters and at the terminator.
    return 99;
}

// The common part of the strto* and _wto* conversions: white space, sign,
// base prefix and digits. The magnitude saturates at `limit`; `overflow`
// tells that it did. `end` is where the number stopped, or text itself when
// there was no number.
struct ParsedNumber {
    bool negative = false;
    bool overflow = false;
    std::uint64_t magnitude = 0;
    const WCHAR* end = nullptr;
};

ParsedNumber ParseNumber(const WCHAR* text, int base, std::uint64_t limit)
{
    ParsedNumber number;
    number.end = text;
    // A null text or an unusable base reads as 0 with `end` at the start, as for a text without a
    // number.
    if (!text || base < 0 || base == 1 || base > 36)
        return number;
    const WCHAR* p = text;
    while (iswspace(*p))
        ++p;
    if (*p == u'+' || *p == u'-')
        number.negative = *p++ == u'-';
    // The prefix is taken only when a hex digit follows. "0x1F" gives 31, while "0xg" reads as the
    // number 0 and stops at the x.
    if ((base == 0 || base == 16) && p[0] == u'0' && (p[1] == u'x' || p[1] == u'X') && DigitValue(p[2]) < 16) {
        base = 16;
        p += 2;
    } else if (base == 0) {
        // The leading zero is not skipped, because it is itself a digit: "0" must still count as a
        // number, and "017" gives 15.
        base = p[0] == u'0' ? 8 : 10;
    }
    const WCHAR* digits = p;
    for (; DigitValue(*p) < base; ++p) {
        const auto digit = static_cast<std::uint64_t>(DigitValue(*p));
        // Tests before multiplying, so the 64-bit value cannot wrap. With a limit of 255 in base
        // 10, a magnitude of 25 accepts the digit 5, as (255 - 5) / 10 is 25, but not 6, as 249 /
        // 10 is 24.
        if (number.overflow || number.magnitude > (limit - digit) / static_cast<std::uint64_t>(base)) {
            number.overflow = true;
            number.magnitude = limit;
            // The remaining digits are still passed over, so that `end` lies after the whole
            // number.
            continue;
        }
        number.magnitude = number.magnitude * static_cast<std::uint64_t>(base) + digit;
    }
    // Without digits, `end` stays at the very start, before any white space or sign already
    // passed.
    if (p != digits)
        number.end = p;
    return number;
}

template <typename Signed>
Signed ClampSigned(const ParsedNumber& number)
{
    constexpr auto max = static_cast<std::uint64_t>(std::numeric_limits<Signed>::max());
    if (number.negative) {
        // The negative range reaches one further than the positive: for 32 bits, 2147483648 is
        // valid only with a minus sign.
        if (number.overflow || number.magnitude > max + 1) {
            errno = ERANGE;
            return std::numeric_limits<Signed>::min();
        }
        // The subtraction wraps in 64 unsigned bits, and the cast brings it back: a magnitude of 5
        // becomes -5, and the minimum works without negating a signed value.
        return static_cast<Signed>(0 - number.magnitude);
    }
    if (number.overflow || number.magnitude > max) {
        errno = ERANGE;
        return std::numeric_limits<Signed>::max();
    }
    return static_cast<Signed>(number.magnitude);
}

template <typename Signed>
Signed DecimalValue(const WCHAR* text)
{
    // Parsing saturates only at 64 bits; the narrowing is left to ClampSigned, so "3000000000"
    // read as a 32-bit value gives 2147483647 and sets ERANGE.
    return ClampSigned<Signed>(ParseNumber(text, 10, std::numeric_limits<std::uint64_t>::max()));
}

WCHAR* WriteNumber(std::uint64_t magnitude, bool negative, WCHAR* buffer, int radix)
{
    // The buffer's size is not known here, so the caller must provide for the longest case: 64
    // binary digits and a terminator for a 64-bit value.
    if (!buffer)
        return nullptr;
    if (radix < 2 || radix > 36) {
        // A radix without digits for it yields an empty text, and errno is left alone.
        buffer[0] = 0;
        return buffer;
    }
    WCHAR digits[64];
    int count = 0;
    // Digits come out lowest first and are copied backwards below. The body runs at least once, so
    // zero is written as "0".
    do {
        const auto digit = static_cast<int>(magnitude % static_cast<unsigned>(radix));
        digits[count++] = static_cast<WCHAR>(digit < 10 ? u'0' + digit : u'a' + digit - 10);
        magnitude /= static_cast<unsigned>(radix);
    } while (magnitude);
    WCHAR* out = buffer;
    if (negative)
        *out++ = u'-';
    while (count)
        *out++ = digits[--count];
    *out = 0;
    return buffer;
}

// Radix 10 shows the sign; the other radixes write the bits of the value as
// an unsigned number of the value's own width.
template <typename Signed>
WCHAR* WriteSigned(Signed value, WCHAR* buffer, int radix)
{
    using Unsigned = std::make_unsigned_t<Signed>;
    // Widening before the negation lets the smallest value through: -2147483648 becomes the
    // magnitude 2147483648.
    if (radix == 10 && value < 0)
        return WriteNumber(0 - static_cast<std::uint64_t>(static_cast<std::int64_t>(value)), true, buffer, radix);
    // The cast to the value's own width matters: -1 as a 32-bit value in radix 16 is "ffffffff",
    // not sixteen digits.
    return WriteNumber(static_cast<Unsigned>(value), false, buffer, radix);
}

int PrintBounded(WCHAR* buffer, std::size_t count, const WCHAR* format, va_list args, bool terminateAlways)
{
    if (!buffer || !count)
        return -1;
    // Holds back one unit for the terminator when the text must always end with one.
    const std::size_t limit = terminateAlways ? count - 1 : count;
    const auto result = nimbrel::kernel::FormatWide(buffer, limit, format, args);
    if (result.status == nimbrel::kernel::FormatStatus::BadFormat) {
        buffer[0] = 0;
        return -1;
    }
    // Both variants return -1 for a text that does not fit; without terminateAlways, the part
    // already in the buffer gets no terminator.
    if (result.status == nimbrel::kernel::FormatStatus::Truncated) {
        if (terminateAlways)
            buffer[result.length] = 0;
        return -1;
    }
    // Without terminateAlways a text may fill the buffer exactly: five units with a count of 5
    // return 5 and have no terminator.
    if (result.length < count)
        buffer[result.length] = 0;
    return static_cast<int>(result.length);
}

}  // namespace

std::size_t wcslen(const WCHAR* text)
{
    std::size_t length = 0;
    while (text[length])
        ++length;
    return length;
}

WCHAR* wcscpy(WCHAR* dest, const WCHAR* source)
{
    WCHAR* out = dest;
    // The assignment is also the test, so the terminator is copied before the loop ends. The
    // destination must have room for it.
    while ((*out++ = *source++)) {
    }
    return dest;
}

WCHAR* wcsncpy(WCHAR* dest, const WCHAR* source, std::size_t count)
{
    std::size_t i = 0;
    for (; i < count && source[i]; ++i)
        dest[i] = source[i];
    // Fills the rest with zeros. When the source has `count` units or more nothing is left to
    // fill, and the result has no terminator: "abc" with a count of 3 stores just the three
    // letters.
    for (; i < count; ++i)
        dest[i] = 0;
    return dest;
}

WCHAR* wcscat(WCHAR* dest, const WCHAR* source)
{
    wcscpy(dest + wcslen(dest), source);
    return dest;
}

WCHAR* wcsncat(WCHAR* dest, const WCHAR* source, std::size_t count)
{
    // `count` does not include the terminator, which is written in every case, so the destination
    // needs room for its own text, `count` units and one more.
    WCHAR* out = dest + wcslen(dest);
    for (std::size_t i = 0; i < count && source[i]; ++i)
        *out++ = source[i];
    *out = 0;
    return dest;
}

int wcscmp(const WCHAR* first, const WCHAR* second)
{
    // The largest size serves as no bound; the comparison ends at the first difference or at the
    // common terminator.
    return wcsncmp(first, second, static_cast<std::size_t>(-1));
}

int wcsncmp(const WCHAR* first, const WCHAR* second, std::size_t count)
{
    for (std::size_t i = 0; i < count; ++i) {
        // The second test stops at the end of equal texts. A text that is the beginning of the
        // other sorts first, because its terminator is less than any other unit.
        if (first[i] != second[i] || !first[i])
            return Sign(static_cast<int>(first[i]) - static_cast<int>(second[i]));
    }
    return 0;
}

int _wcsicmp(const WCHAR* first, const WCHAR* second)
{
    return _wcsnicmp(first, second, static_cast<std::size_t>(-1));
}

int _wcsnicmp(const WCHAR* first, const WCHAR* second, std::size_t count)
{
    // Unlike wcsncmp, null is accepted and answered with an error value instead of an ordering.
    if (!first || !second) {
        errno = EINVAL;
        return _NLSCMPERROR;
    }
    for (std::size_t i = 0; i < count; ++i) {
        // Ordering is by lower case, which decides where signs between the two alphabets go: "_"
        // (0x5F) sorts before "Z", compared as "z" (0x7A).
        const WCHAR a = towlower(first[i]);
        const WCHAR b = towlower(second[i]);
        if (a != b || !a)
            return Sign(static_cast<int>(a) - static_cast<int>(b));
    }
    return 0;
}

const WCHAR* wcschr(const WCHAR* text, WCHAR c)
{
    for (;; ++text) {
        // The match is tested before the end, so a search for 0 finds the terminator.
        if (*text == c)
            return text;
        if (!*text)
            return nullptr;
    }
}

WCHAR* wcschr(WCHAR* text, WCHAR c)
{
    // The cast of the argument selects the const overload; without it the function would call
    // itself.
    return const_cast<WCHAR*>(wcschr(static_cast<const WCHAR*>(text), c));
}

const WCHAR* wcsrchr(const WCHAR* text, WCHAR c)
{
    const WCHAR* found = nullptr;
    for (;; ++text) {
        // Keeps the latest match while going on to the end; searching for 0 gives the terminator
        // here too.
        if (*text == c)
            found = text;
        if (!*text)
            return found;
    }
}

WCHAR* wcsrchr(WCHAR* text, WCHAR c)
{
    return const_cast<WCHAR*>(wcsrchr(static_cast<const WCHAR*>(text), c));
}

const WCHAR* wcsstr(const WCHAR* text, const WCHAR* part)
{
    const std::size_t length = wcslen(part);
    for (; *text; ++text) {
        // The comparison stops at the terminator of `text`, so a part longer than the remaining
        // text is not read past its end.
        if (!wcsncmp(text, part, length))
            return text;
    }
    // Reached with an empty part only when `text` is empty too, and then the empty part is found
    // at its start.
    return length ? nullptr : text;
}

WCHAR* wcsstr(WCHAR* text, const WCHAR* part)
{
    return const_cast<WCHAR*>(wcsstr(static_cast<const WCHAR*>(text), part));
}

WCHAR* _wcsdup(const WCHAR* text)
{
    if (!text)
        return nullptr;
    const std::size_t bytes = (wcslen(text) + 1) * sizeof(WCHAR);
    // The memory comes from malloc, so the caller owns the copy and releases it with free.
    auto* copy = static_cast<WCHAR*>(std::malloc(bytes));
    if (!copy) {
        errno = ENOMEM;
        return nullptr;
    }
    return wcscpy(copy, text);
}

int _wtoi(const WCHAR* text)
{
    return DecimalValue<std::int32_t>(text);
}

LONG _wtol(const WCHAR* text)
{
    return DecimalValue<LONG>(text);
}

LONGLONG _wtoi64(const WCHAR* text)
{
    return DecimalValue<LONGLONG>(text);
}

LONG wcstol(const WCHAR* text, WCHAR** end, int base)
{
    const ParsedNumber number = ParseNumber(text, base, std::numeric_limits<std::uint64_t>::max());
    // An `end` equal to `text` lets the caller tell a text without a number from a real 0.
    if (end)
        *end = const_cast<WCHAR*>(number.end);
    return ClampSigned<LONG>(number);
}

ULONG wcstoul(const WCHAR* text, WCHAR** end, int base)
{
    const ParsedNumber number = ParseNumber(text, base, std::numeric_limits<std::uint64_t>::max());
    if (end)
        *end = const_cast<WCHAR*>(number.end);
    // The range is checked on the magnitude before the sign is applied, so "-1" passes and gives
    // the largest ULONG without setting errno.
    if (number.overflow || number.magnitude > std::numeric_limits<ULONG>::max()) {
        errno = ERANGE;
        return std::numeric_limits<ULONG>::max();
    }
    // As in C, a minus sign negates in the unsigned type.
    const auto value = static_cast<ULONG>(number.magnitude);
    return number.negative ? static_cast<ULONG>(0u - value) : value;
}

WCHAR* _itow(int value, WCHAR* buffer, int radix)
{
    return WriteSigned<std::int32_t>(value, buffer, radix);
}

WCHAR* _ltow(LONG value, WCHAR* buffer, int radix)
{
    return WriteSigned<LONG>(value, buffer, radix);
}

WCHAR* _ultow(ULONG value, WCHAR* buffer, int radix)
{
    return WriteNumber(value, false, buffer, radix);
}

WCHAR* _i64tow(LONGLONG value, WCHAR* buffer, int radix)
{
    return WriteSigned<LONGLONG>(value, buffer, radix);
}

WCHAR* _ui64tow(ULONGLONG value, WCHAR* buffer, int radix)
{
    return WriteNumber(value, false, buffer, radix);
}

// Surrogates stand for no character on their own and map to themselves.
WCHAR towlower(WCHAR c)
{
    const UChar32 lower = u_tolower(c);
    return lower < 0x10000 ? static_cast<WCHAR>(lower) : c;
}

WCHAR towupper(WCHAR c)
{
    // Maps one character to one character: the German sharp s, whose upper case is two letters,
    // stays as it is.
    const UChar32 upper = u_toupper(c);
    return upper < 0x10000 ? static_cast<WCHAR>(upper) : c;
}

int iswdigit(WCHAR c)
{
    // Accepts decimal digits of every script, unlike DigitValue: an Arabic-Indic digit counts
    // here, but ParseNumber stops at it.
    return u_isdigit(c) ? 1 : 0;
}

int iswspace(WCHAR c)
{
    // Includes Unicode spaces such as U+00A0, which ParseNumber therefore skips before a number.
    // The terminator is no white space, so that loop ends with the text.
    return u_isUWhiteSpace(c) ? 1 : 0;
}

int iswalpha(WCHAR c)
{
    return u_isalpha(c) ? 1 : 0;
}

int vswprintf(WCHAR* buffer, std::size_t count, const WCHAR* format, va_list args)
{
    return PrintBounded(buffer, count, format, args, true);
}

int swprintf(WCHAR* buffer, std::size_t count, const WCHAR* format, ...)
{
    va_list args;
    va_start(args, format);
    // The result is held until va_end has run, which must happen in the function that called
    // va_start.
    const int written = PrintBounded(buffer, count, format, args, true);
    va_end(args);
    return written;
}

int _vsnwprintf(WCHAR* buffer, std::size_t count, const WCHAR* format, va_list args)
{
    // With false, a full or cut-off buffer may lack a terminator, so callers must check the result
    // before reading it as a text.
    return PrintBounded(buffer, count, format, args, false);
}

int _snwprintf(WCHAR* buffer, std::size_t count, const WCHAR* format, ...)
{
    va_list args;
    va_start(args, format);
    const int written = PrintBounded(buffer, count, format, args, false);
    va_end(args);
    return written;
}
