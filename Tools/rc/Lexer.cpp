/*
 * Turns script text into tokens in two steps that keep no state between calls. StripComments goes
 * first, over the whole text, because a comment may span lines and TokenizeLine would read its
 * marks as operators. TokenizeLine then walks one line with a single index, which ReadString and
 * DecodeUtf8 advance by reference as they consume bytes. String contents come out as UTF-16, while
 * names and numbers keep their source spelling. Malformed input ends in a CompileError carrying
 * the location passed in or, for an open comment, the line where it began.
 */
#include "rc/Lexer.h"

#include <cctype>
#include <optional>

#include "rc/CompileError.h"

namespace nimbrel::rc {

namespace {

bool IsIdentifierStart(char c)
{
    // The cast matters: passing a negative char, such as a UTF-8 byte where char is signed, to
    // isalpha is undefined.
    return std::isalpha(static_cast<unsigned char>(c)) || c == '_';
}

bool IsIdentifierPart(char c)
{
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
}

int DigitValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    // Larger than the bases in use, so the caller's single test against the base also stops at
    // characters that are no digit.
    return 99;
}

// Parses the whole spelling of a number; nothing when it is not one.
std::optional<Token> ParseNumber(std::string_view spelling, const SourceLocation& where)
{
    std::size_t i = 0;
    int base = 10;
    // The prefix picks the base: 0x1F is 31, 017 is 15, and a lone 0 stays decimal. In 08 the 8 is
    // no octal digit, so no digits are found and the number is refused, as is a bare 0x.
    if (spelling.size() > 1 && spelling[0] == '0' && (spelling[1] == 'x' || spelling[1] == 'X')) {
        base = 16;
        i = 2;
    } else if (spelling.size() > 1 && spelling[0] == '0' && std::isdigit(static_cast<unsigned char>(spelling[1]))) {
        base = 8;
        i = 1;
    }
    const std::size_t digitsStart = i;
    std::uint64_t value = 0;
    while (i < spelling.size() && DigitValue(spelling[i]) < base) {
        value = value * base + DigitValue(spelling[i]);
        // Checked after each digit, so the value is at most 32 bits before the next multiplication
        // and the 64-bit sum cannot overflow.
        if (value > 0xFFFFFFFFull)
            throw CompileError(where, "number '" + std::string(spelling) + "' is out of range");
        ++i;
    }
    if (i == digitsStart)
        return std::nullopt;
    Token token;
    token.kind = TokenKind::Number;
    token.text = std::string(spelling);
    token.number = static_cast<std::int64_t>(value);
    token.where = where;
    // What follows the digits may only be U and L in either case, in any order; L is remembered in
    // the token, U leaves no trace.
    for (; i < spelling.size(); ++i) {
        const char c = spelling[i];
        if (c == 'l' || c == 'L')
            token.longNumber = true;
        else if (c != 'u' && c != 'U')
            return std::nullopt;
    }
    return token;
}

void AppendUtf16(std::u16string& out, char32_t c)
{
    if (c < 0x10000) {
        out.push_back(static_cast<char16_t>(c));
        return;
    }
    // Beyond 16 bits a character becomes a surrogate pair: U+1F600 leaves 0xF600, whose upper bits
    // give 0xD83D and lower ten 0xDE00.
    c -= 0x10000;
    out.push_back(static_cast<char16_t>(0xD800 + (c >> 10)));
    out.push_back(static_cast<char16_t>(0xDC00 + (c & 0x3FF)));
}

// Decodes one UTF-8 sequence at line[i]; advances i.
char32_t DecodeUtf8(std::string_view line, std::size_t& i, const SourceLocation& where)
{
    const auto byte = [&](std::size_t at) { return static_cast<unsigned char>(line[at]); };
    const unsigned char lead = byte(i);
    int extra = 0;
    char32_t c = 0;
    if (lead < 0x80) {
        ++i;
        return lead;
    }
    // The lead byte tells how many bytes follow and holds the top bits. For C3 A9 that is one more
    // byte and the value 3, then 3 << 6 | 0x29 = 0xE9.
    if ((lead & 0xE0) == 0xC0) {
        extra = 1;
        c = lead & 0x1F;
    } else if ((lead & 0xF0) == 0xE0) {
        extra = 2;
        c = lead & 0x0F;
    } else if ((lead & 0xF8) == 0xF0) {
        extra = 3;
        c = lead & 0x07;
    } else {
        throw CompileError(where, "invalid UTF-8 in a string");
    }
    // Must come before the loop below, which reads the following bytes without checking the end of
    // the line.
    if (i + extra >= line.size())
        throw CompileError(where, "invalid UTF-8 in a string");
    for (int k = 1; k <= extra; ++k) {
        if ((byte(i + k) & 0xC0) != 0x80)
            throw CompileError(where, "invalid UTF-8 in a string");
        c = (c << 6) | (byte(i + k) & 0x3F);
    }
    // Smallest value that needs each length, indexed by the number of extra bytes. It refuses
    // overlong forms such as C0 80, which would decode to 0; surrogate values are refused too, as
    // AppendUtf16 would write them as unpaired halves.
    static constexpr char32_t kSmallest[] = {0, 0x80, 0x800, 0x10000};
    if (c < kSmallest[extra] || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF))
        throw CompileError(where, "invalid UTF-8 in a string");
    i += extra + 1;
    return c;
}

// Reads a string whose opening quote is at line[i]; advances i past the end.
std::u16string ReadString(std::string_view line, std::size_t& i, const SourceLocation& where)
{
    std::u16string value;
    ++i;
    for (;;) {
        if (i >= line.size())
            throw CompileError(where, "missing closing quote");
        const char c = line[i];
        if (c == '"') {
            // "" inside a string stands for one quote.
            if (i + 1 < line.size() && line[i + 1] == '"') {
                value.push_back(u'"');
                i += 2;
                continue;
            }
            ++i;
            return value;
        }
        if (c != '\\') {
            AppendUtf16(value, DecodeUtf8(line, i, where));
            continue;
        }
        if (i + 1 >= line.size())
            throw CompileError(where, "missing closing quote");
        const char e = line[i + 1];
        // Steps over the backslash and the letter first, so the numeric escapes below start at
        // their first unread digit.
        i += 2;
        switch (e) {
        case 'n': value.push_back(u'\n'); continue;
        case 't': value.push_back(u'\t'); continue;
        case 'r': value.push_back(u'\r'); continue;
        case 'a': value.push_back(u'\a'); continue;
        case 'b': value.push_back(u'\b'); continue;
        case 'f': value.push_back(u'\f'); continue;
        case 'v': value.push_back(u'\v'); continue;
        case '\\': value.push_back(u'\\'); continue;
        case '"': value.push_back(u'"'); continue;
        case '\'': value.push_back(u'\''); continue;
        default: break;
        }
        if (e == 'x' || e == 'X') {
            char32_t code = 0;
            int digits = 0;
            // At most four digits, so the code fits one UTF-16 unit: \x00e9t is the unit 0x00E9
            // followed by a plain t. The unit is stored as written, without the checks of
            // DecodeUtf8.
            while (digits < 4 && i < line.size() && DigitValue(line[i]) < 16) {
                code = code * 16 + DigitValue(line[i]);
                ++i;
                ++digits;
            }
            if (digits == 0)
                throw CompileError(where, "\\x without hexadecimal digits in a string");
            value.push_back(static_cast<char16_t>(code));
            continue;
        }
        if (e >= '0' && e <= '7') {
            char32_t code = e - '0';
            // The first digit is already in code, so up to two more are taken: \101 is 65.
            for (int digits = 1; digits < 3 && i < line.size() && line[i] >= '0' && line[i] <= '7'; ++digits, ++i)
                code = code * 8 + (line[i] - '0');
            value.push_back(static_cast<char16_t>(code));
            continue;
        }
        throw CompileError(where, std::string("unknown escape sequence '\\") + e + "' in a string");
    }
}

}  // namespace

std::string StripComments(std::string_view text, const std::string& file)
{
    // Blanks are written over a copy of equal length, so positions as well as line numbers stay
    // the same.
    std::string out(text);
    int line = 1;
    bool inString = false;
    for (std::size_t i = 0; i < out.size(); ++i) {
        const char c = out[i];
        if (c == '\n') {
            ++line;
            inString = false;  // strings end with their line
            continue;
        }
        if (inString) {
            // Skips the escaped character so that \" does not end the string. A line break is not
            // skipped, since the branch above must count it.
            if (c == '\\' && i + 1 < out.size() && out[i + 1] != '\n')
                ++i;
            else if (c == '"')
                inString = false;
            continue;
        }
        if (c == '"') {
            inString = true;
            continue;
        }
        if (c != '/' || i + 1 >= out.size())
            continue;
        if (out[i + 1] == '/') {
            while (i < out.size() && out[i] != '\n')
                out[i++] = ' ';
            // Steps back so that the loop's own increment lands on the line break, which is then
            // counted.
            --i;
            continue;
        }
        if (out[i + 1] == '*') {
            const int startLine = line;
            out[i] = out[i + 1] = ' ';
            std::size_t j = i + 2;
            while (j + 1 < out.size() && !(out[j] == '*' && out[j + 1] == '/')) {
                if (out[j] == '\n')
                    ++line;
                else
                    out[j] = ' ';
                ++j;
            }
            if (j + 1 >= out.size())
                throw CompileError({file, startLine}, "comment is not closed");
            out[j] = out[j + 1] = ' ';
            i = j + 1;
        }
    }
    return out;
}

std::vector<Token> TokenizeLine(std::string_view line, const SourceLocation& where)
{
    // Tried before the single characters, or << would arrive as two < tokens and the evaluator
    // would never see a shift.
    static constexpr std::string_view kTwoCharacter[] = {"||", "&&", "==", "!=", "<=", ">=", "<<", ">>"};
    static constexpr std::string_view kOneCharacter = ",|&(){}+-~!*/%^<>=#.;:[]?";
    std::vector<Token> tokens;
    std::size_t i = 0;
    while (i < line.size()) {
        const char c = line[i];
        if (std::isspace(static_cast<unsigned char>(c))) {
            ++i;
            continue;
        }
        Token token;
        token.where = where;
        // L is a prefix only directly before a quote; this has to be tested before identifiers,
        // which would take the L as a name.
        const bool wide = c == 'L' && i + 1 < line.size() && line[i + 1] == '"';
        if (wide || c == '"') {
            if (wide)
                ++i;
            token.kind = TokenKind::String;
            token.wide = wide;
            token.string = ReadString(line, i, where);
            tokens.push_back(std::move(token));
            continue;
        }
        if (IsIdentifierStart(c)) {
            const std::size_t start = i;
            while (i < line.size() && IsIdentifierPart(line[i]))
                ++i;
            token.kind = TokenKind::Identifier;
            token.text = std::string(line.substr(start, i - start));
            tokens.push_back(std::move(token));
            continue;
        }
        if (std::isdigit(static_cast<unsigned char>(c))) {
            const std::size_t start = i;
            // Takes letters and underscores along with the digits, so 12abc is reported as one bad
            // number instead of splitting into 12 and abc.
            while (i < line.size() && IsIdentifierPart(line[i]))
                ++i;
            const std::string_view spelling = line.substr(start, i - start);
            auto number = ParseNumber(spelling, where);
            if (!number)
                throw CompileError(where, "bad number '" + std::string(spelling) + "'");
            tokens.push_back(std::move(*number));
            continue;
        }
        token.kind = TokenKind::Punctuator;
        bool matched = false;
        for (std::string_view two : kTwoCharacter) {
            if (line.substr(i, 2) == two) {
                token.text = std::string(two);
                i += 2;
                matched = true;
                break;
            }
        }
        if (!matched) {
            if (kOneCharacter.find(c) == std::string_view::npos)
                throw CompileError(where, std::string("unexpected character '") + c + "'");
            token.text = std::string(1, c);
            ++i;
        }
        tokens.push_back(std::move(token));
    }
    return tokens;
}

}  // namespace nimbrel::rc
