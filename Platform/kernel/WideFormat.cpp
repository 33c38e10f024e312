/*
 * Formats wide text by walking the format string once: plain characters go straight to a bounded
 * Sink, and at a '%' ParseConversion fills a Conversion that FormatConversion then prints. Parsing
 * and printing draw from the same argument list, so the order of reads (width, precision, value)
 * must match what the caller pushed. Integers and texts both end in Emit, which does the padding.
 * A false from the Sink travels back up as Step::Full and ends the run as Truncated, while an
 * unknown or incomplete conversion ends it as BadFormat; in both cases the characters already
 * written stay and are counted.
 */
#include "kernel/WideFormat.h"

#include <cstdint>
#include <string>

#include "kernel/Unicode.h"

namespace nimbrel::kernel {
namespace {

// Where the formatted text goes: writing stops for good at the limit, so a
// huge width costs no more than the buffer it fills.
class Sink {
public:
    Sink(WCHAR* buffer, std::size_t limit) : buffer_(buffer), limit_(limit) {}

    bool Put(WCHAR c)
    {
        // The check comes before the store, so with a limit of 0 the buffer is never touched and
        // may be null. Only a character that finds no room reports failure; a text that fills the
        // buffer exactly still counts as complete.
        if (length_ == limit_)
            return false;
        buffer_[length_++] = c;
        return true;
    }

    // Stops at the first character that does not fit, which bounds the loop by the room left and
    // not by count.
    bool Repeat(WCHAR c, std::size_t count)
    {
        for (std::size_t i = 0; i < count; ++i) {
            if (!Put(c))
                return false;
        }
        return true;
    }

    // With count 0 the text is not read, so Emit may pass a null prefix.
    bool Append(const WCHAR* text, std::size_t count)
    {
        for (std::size_t i = 0; i < count; ++i) {
            if (!Put(text[i]))
                return false;
        }
        return true;
    }

    std::size_t Length() const { return length_; }

private:
    WCHAR* buffer_;
    std::size_t limit_;
    std::size_t length_ = 0;
};

enum class ArgumentSize { Default, Char, Short, Long, LongLong, Pointer };

// One parsed conversion. FormatWide makes a new one for every '%', so no flag carries over to the
// next.
struct Conversion {
    bool left = false;
    bool plus = false;
    bool space = false;
    bool alternate = false;
    bool zero = false;
    std::size_t width = 0;
    // Signed so that "none given" differs from an explicit 0, which prints no digits for a zero
    // and no characters of a text.
    long long precision = -1;  // -1: none given
    ArgumentSize size = ArgumentSize::Default;
    bool narrowText = false;  // 'h' on %s/%c, or %S/%C
    WCHAR type = 0;
};

// Widths and precisions beyond any buffer the platform accepts are clamped;
// the sink stops at its limit anyway.
constexpr std::size_t MaxWidth = 0x7FFFFFFF;

// Returns the first position that is not a digit. With no digits the value is 0, so "%.d" means
// precision 0.
const WCHAR* ParseNumber(const WCHAR* p, std::size_t& value)
{
    value = 0;
    while (*p >= u'0' && *p <= u'9') {
        value = value * 10 + static_cast<std::size_t>(*p - u'0');
        // Clamping after each digit keeps the next multiplication in range however long the run of
        // digits is.
        if (value > MaxWidth)
            value = MaxWidth;
        ++p;
    }
    return p;
}

// Reads flags, width, precision and size of one conversion after its '%'.
// Returns the position after the conversion character, or null when the
// conversion is incomplete.
const WCHAR* ParseConversion(const WCHAR* p, Conversion& conversion, va_list* args)
{
    // Flags may come in any order and may repeat. A leading '0' is taken here and not as part of
    // the width: "%05d" sets zero and leaves 5 for ParseNumber.
    for (;; ++p) {
        if (*p == u'-')
            conversion.left = true;
        else if (*p == u'+')
            conversion.plus = true;
        else if (*p == u' ')
            conversion.space = true;
        else if (*p == u'#')
            conversion.alternate = true;
        else if (*p == u'0')
            conversion.zero = true;
        else
            break;
    }
    if (*p == u'*') {
        // A '*' takes its int now, before the precision and the value are read, which is the order
        // in which C callers pass them.
        const int width = va_arg(*args, int);
        if (width < 0)
            conversion.left = true;
        // A negative width means left alignment: -8 becomes left with width 8. The negation is
        // done in long long because the smallest int has no positive counterpart in int.
        conversion.width = width < 0 ? static_cast<std::size_t>(-static_cast<long long>(width)) : static_cast<std::size_t>(width);
        ++p;
    } else {
        p = ParseNumber(p, conversion.width);
    }
    if (*p == u'.') {
        ++p;
        if (*p == u'*') {
            const int precision = va_arg(*args, int);
            // A negative precision argument counts as none given, as in C.
            conversion.precision = precision < 0 ? -1 : precision;
            ++p;
        } else {
            std::size_t precision = 0;
            p = ParseNumber(p, precision);
            conversion.precision = static_cast<long long>(precision);
        }
    }
    // Only one size prefix is read. A second, different one would be taken as the conversion
    // character and refused in FormatConversion.
    if (*p == u'h') {
        ++p;
        conversion.size = ArgumentSize::Short;
        conversion.narrowText = true;
        if (*p == u'h') {
            conversion.size = ArgumentSize::Char;
            ++p;
        }
    } else if (*p == u'l') {
        ++p;
        conversion.size = ArgumentSize::Long;
        if (*p == u'l') {
            conversion.size = ArgumentSize::LongLong;
            ++p;
        }
    } else if (*p == u'w') {
        ++p;
        conversion.size = ArgumentSize::Long;
    } else if (*p == u'z') {
        ++p;
        conversion.size = ArgumentSize::Pointer;
    } else if (*p == u'I') {
        ++p;
        // The second character is looked at only when the first one matched, so the lookahead does
        // not run past the terminator. In "%I6d" the prefix is a bare 'I' and '6' becomes the
        // conversion character.
        if (p[0] == u'6' && p[1] == u'4') {
            conversion.size = ArgumentSize::LongLong;
            p += 2;
        } else if (p[0] == u'3' && p[1] == u'2') {
            conversion.size = ArgumentSize::Long;
            p += 2;
        } else {
            conversion.size = ArgumentSize::Pointer;
        }
    }
    if (!*p)
        return nullptr;
    conversion.type = *p;
    // %S and %C take the other width than %s and %c: narrow, unless 'l'
    // or 'w' asks for wide.
    if ((conversion.type == u'S' || conversion.type == u'C') && conversion.size != ArgumentSize::Long)
        conversion.narrowText = true;
    return p + 1;
}

// Pads `body` (prefix, leading zeros, digits or text) to the width.
bool Emit(Sink& sink, const Conversion& conversion, const WCHAR* prefix, std::size_t prefixLength, std::size_t zeros,
    const WCHAR* body, std::size_t bodyLength, bool zeroPadAllowed)
{
    const std::size_t total = prefixLength + zeros + bodyLength;
    const std::size_t padding = conversion.width > total ? conversion.width - total : 0;
    // Left alignment is tested first and so beats the '0' flag: zeros to the right of a number
    // would change its value.
    if (conversion.left) {
        return sink.Append(prefix, prefixLength) && sink.Repeat(u'0', zeros) && sink.Append(body, bodyLength)
            && sink.Repeat(u' ', padding);
    }
    // The padding zeros go between the prefix and the digits. For "%06d" and -42 the total is 3
    // and the padding 3, which gives "-00042"; with spaces the sign follows the padding instead,
    // as in "   -42".
    if (conversion.zero && zeroPadAllowed) {
        return sink.Append(prefix, prefixLength) && sink.Repeat(u'0', zeros + padding) && sink.Append(body, bodyLength);
    }
    return sink.Repeat(u' ', padding) && sink.Append(prefix, prefixLength) && sink.Repeat(u'0', zeros)
        && sink.Append(body, bodyLength);
}

// Takes sign and magnitude apart, so one digit loop on an unsigned value serves both signed and
// unsigned conversions.
bool EmitInteger(Sink& sink, const Conversion& conversion, std::uint64_t magnitude, bool negative, bool isSigned)
{
    unsigned base = 10;
    if (conversion.type == u'x' || conversion.type == u'X' || conversion.type == u'p')
        base = 16;
    else if (conversion.type == u'o')
        base = 8;
    // Only 'x' prints lower case; 'X' and 'p' use the upper case digits.
    const char* digitSet = conversion.type == u'x' ? "0123456789abcdef" : "0123456789ABCDEF";

    WCHAR digits[64];
    std::size_t count = 0;
    // Division yields the last digit first, so the array fills from its end. 255 in base 16 puts
    // 'F' at index 63 and then at 62, and body starts at 62. A zero leaves count at 0; its "0"
    // comes from the minimum of one digit below. 64 places are ample, as 64 bits need at most 22
    // digits in base 8.
    for (std::uint64_t rest = magnitude; rest; rest /= base)
        digits[sizeof(digits) / sizeof(digits[0]) - ++count] = static_cast<WCHAR>(digitSet[rest % base]);
    const WCHAR* body = digits + sizeof(digits) / sizeof(digits[0]) - count;

    WCHAR prefix[2];
    std::size_t prefixLength = 0;
    if (isSigned && negative)
        prefix[prefixLength++] = u'-';
    else if (isSigned && conversion.plus)
        prefix[prefixLength++] = u'+';
    else if (isSigned && conversion.space)
        prefix[prefixLength++] = u' ';
    // As in C, a zero gets no "0x" even with '#'.
    if (conversion.alternate && magnitude && base == 16 && conversion.type != u'p') {
        prefix[prefixLength++] = u'0';
        prefix[prefixLength++] = conversion.type;
    }

    // A precision is the minimum number of digits; without one a zero still
    // shows as "0", with precision 0 it shows as nothing.
    std::size_t minimumDigits = conversion.precision < 0 ? 1 : static_cast<std::size_t>(conversion.precision);
    // '#' with octal promises a leading 0 and gets it through the digit count. 8 has the digits
    // "10", so the minimum becomes 3 and "010" comes out. A zero with precision 0 becomes "0" here
    // instead of nothing.
    if (conversion.alternate && base == 8 && minimumDigits <= count)
        minimumDigits = count + 1;
    const std::size_t zeros = minimumDigits > count ? minimumDigits - count : 0;
    // An explicit precision turns the '0' flag off: "%06.3d" of 42 is padded with spaces to "
    // 042".
    return Emit(sink, conversion, prefix, prefixLength, zeros, body, count, conversion.precision < 0);
}

bool EmitText(Sink& sink, const Conversion& conversion, const WCHAR* text, std::size_t length)
{
    // For a text the precision is a maximum: "%.3s" of "abcdef" prints "abc". The width is applied
    // to the shortened text.
    if (conversion.precision >= 0 && static_cast<std::size_t>(conversion.precision) < length)
        length = static_cast<std::size_t>(conversion.precision);
    return Emit(sink, conversion, nullptr, 0, 0, text, length, true);
}

bool EmitWideText(Sink& sink, const Conversion& conversion, const WCHAR* text)
{
    if (!text)
        text = u"(null)";
    // With a precision the text need not be terminated within it.
    std::size_t length = 0;
    // The bound is tested before the character is read, so an unterminated text is read no further
    // than its precision.
    const std::size_t bound = conversion.precision < 0 ? SIZE_MAX : static_cast<std::size_t>(conversion.precision);
    while (length < bound && text[length])
        ++length;
    return EmitText(sink, conversion, text, length);
}

bool EmitNarrowText(Sink& sink, const Conversion& conversion, const char* text)
{
    // Goes to the wide version so that both kinds of text share one replacement for null.
    if (!text)
        return EmitWideText(sink, conversion, nullptr);
    // The precision limits the bytes read here, before conversion, and EmitText then applies the
    // same number to the converted characters.
    const std::size_t bound = conversion.precision < 0 ? SIZE_MAX : static_cast<std::size_t>(conversion.precision);
    std::size_t bytes = 0;
    while (bytes < bound && text[bytes])
        ++bytes;
    const std::u16string wide = FromUtf8(std::string_view(text, bytes));
    return EmitText(sink, conversion, wide.data(), wide.size());
}

// C promotes char and short arguments to int, so they are read as int and cut down afterwards:
// "%hhd" of 300 prints 44. The type named in va_arg must match what was passed, or the arguments
// after it are misread.
std::int64_t SignedArgument(ArgumentSize size, va_list* args)
{
    switch (size) {
    case ArgumentSize::Char:
        return static_cast<signed char>(va_arg(*args, int));
    case ArgumentSize::Short:
        return static_cast<short>(va_arg(*args, int));
    case ArgumentSize::LongLong:
        return va_arg(*args, long long);
    case ArgumentSize::Pointer:
        return va_arg(*args, std::intptr_t);
    case ArgumentSize::Default:
    case ArgumentSize::Long:
        break;
    }
    // LONG is 32 bits on the device, so %ld reads an int like %d.
    return va_arg(*args, int);
}

// The unsigned twin of SignedArgument. Casting to the unsigned small type drops the high bits, so
// "%hu" of 70000 prints 4464.
std::uint64_t UnsignedArgument(ArgumentSize size, va_list* args)
{
    switch (size) {
    case ArgumentSize::Char:
        return static_cast<unsigned char>(va_arg(*args, unsigned int));
    case ArgumentSize::Short:
        return static_cast<unsigned short>(va_arg(*args, unsigned int));
    case ArgumentSize::LongLong:
        return va_arg(*args, unsigned long long);
    case ArgumentSize::Pointer:
        return va_arg(*args, std::uintptr_t);
    case ArgumentSize::Default:
    case ArgumentSize::Long:
        break;
    }
    return va_arg(*args, unsigned int);
}

// Full and Bad both stop the formatting, but FormatWide reports them as different statuses.
enum class Step { Written, Full, Bad };

Step FormatConversion(Sink& sink, Conversion& conversion, va_list* args)
{
    bool written = true;
    switch (conversion.type) {
    case u'%':
        written = sink.Put(u'%');
        break;
    case u'd':
    case u'i': {
        const std::int64_t value = SignedArgument(conversion.size, args);
        // Negating in unsigned arithmetic also works for the smallest value, whose magnitude, 2 to
        // the power 63, does not fit a signed 64-bit integer.
        const std::uint64_t magnitude = value < 0 ? 0 - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
        written = EmitInteger(sink, conversion, magnitude, value < 0, true);
        break;
    }
    case u'u':
    case u'x':
    case u'X':
    case u'o':
        written = EmitInteger(sink, conversion, UnsignedArgument(conversion.size, args), false, false);
        break;
    case u'p': {
        const auto value = reinterpret_cast<std::uintptr_t>(va_arg(*args, void*));
        // Pointers print at full width: 16 digits with leading zeros where a pointer has 8 bytes.
        // This replaces any precision from the format.
        conversion.precision = static_cast<long long>(sizeof(void*) * 2);
        written = EmitInteger(sink, conversion, value, false, false);
        break;
    }
    case u'c':
    case u'C': {
        const int value = va_arg(*args, int);
        WCHAR character = static_cast<WCHAR>(value);
        if (conversion.narrowText) {
            const char byte = static_cast<char>(value);
            const std::u16string wide = FromUtf8(std::string_view(&byte, 1));
            character = wide.empty() ? u'\0' : wide[0];
        }
        // A character ignores the precision, so "%.0c" still prints it. The length of 1 is passed
        // on explicitly, so a zero character is written as well.
        conversion.precision = -1;
        written = EmitText(sink, conversion, &character, 1);
        break;
    }
    case u's':
    case u'S':
        if (conversion.narrowText)
            written = EmitNarrowText(sink, conversion, va_arg(*args, const char*));
        else
            written = EmitWideText(sink, conversion, va_arg(*args, const WCHAR*));
        break;
    default:
        // No argument is consumed for an unknown conversion, so the ones after it could not be
        // matched up and formatting has to end.
        return Step::Bad;
    }
    return written ? Step::Written : Step::Full;
}

}  // namespace

FormatResult FormatWide(WCHAR* buffer, std::size_t limit, const WCHAR* format, va_list args)
{
    Sink sink(buffer, limit);
    if (!format)
        return {FormatStatus::BadFormat, 0};
    va_list arguments;
    // Works on a copy because the helpers take a pointer to the list: where va_list is an array
    // type, the parameter has decayed to a pointer and its address has the wrong type. The exits
    // from the loop are breaks so that va_end is reached.
    va_copy(arguments, args);
    FormatStatus status = FormatStatus::Complete;
    for (const WCHAR* p = format; *p;) {
        if (*p != u'%') {
            if (!sink.Put(*p++)) {
                status = FormatStatus::Truncated;
                break;
            }
            continue;
        }
        Conversion conversion;
        const WCHAR* next = ParseConversion(p + 1, conversion, &arguments);
        if (!next) {
            status = FormatStatus::BadFormat;
            break;
        }
        const Step step = FormatConversion(sink, conversion, &arguments);
        if (step == Step::Bad) {
            status = FormatStatus::BadFormat;
            break;
        }
        if (step == Step::Full) {
            status = FormatStatus::Truncated;
            break;
        }
        p = next;
    }
    va_end(arguments);
    return {status, sink.Length()};
}

}  // namespace nimbrel::kernel
