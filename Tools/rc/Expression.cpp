/*
 * Computes integer expressions straight from the token stream, without building a tree. Binary
 * climbs the precedence levels, Unary applies prefix operators, and Primary reads numbers, names
 * and parentheses, the last leading back into Full. Values travel in 64 bits but are kept within
 * the signed 32-bit range, and the Parse functions at the end narrow them to the field being
 * filled. The reader is left at the first token that does not continue the expression, so the
 * caller carries on from there.
 */
#include "rc/Expression.h"

#include "rc/CompileError.h"
#include "rc/Symbols.h"

namespace nimbrel::rc {

namespace {

// Keeps references to the reader and the context text, so it must not outlive them; the functions
// below use it as a temporary.
class Evaluator {
public:
    Evaluator(TokenReader& reader, const std::string& context, UnknownNames unknown)
        : reader_(reader), context_(context), unknown_(unknown)
    {
    }

    std::int64_t Full() { return Binary(0); }
    // Everything but | and the operators below it, for the terms of a style.
    std::int64_t BelowOr() { return Binary(kOrLevel + 1); }

private:
    // Must equal the level that Level gives to |, because ParseStyle needs BelowOr to leave the |
    // unread.
    static constexpr int kOrLevel = 2;

    // Binary operators by precedence level, lowest first.
    static int Level(const Token& token)
    {
        if (token.kind != TokenKind::Punctuator)
            return -1;
        const std::string& t = token.text;
        if (t == "||") return 0;
        if (t == "&&") return 1;
        if (t == "|") return 2;
        if (t == "^") return 3;
        if (t == "&") return 4;
        if (t == "==" || t == "!=") return 5;
        if (t == "<" || t == ">" || t == "<=" || t == ">=") return 6;
        if (t == "<<" || t == ">>") return 7;
        if (t == "+" || t == "-") return 8;
        if (t == "*" || t == "/" || t == "%") return 9;
        return -1;
    }

    std::int64_t Binary(int minLevel)
    {
        // Reading the right side from level + 1 groups equal operators to the left: in 10 - 4 - 3
        // the first right side is just 4, giving 6 and then 3. In 2 + 3 * 4 the right side of +
        // starts at level 9 and takes in the product, giving 14. A token that is no binary
        // operator has level -1 and ends the loop.
        std::int64_t left = Unary();
        for (;;) {
            const Token& op = reader_.Peek();
            const int level = Level(op);
            if (level < minLevel)
                return left;
            // A copy, since Apply needs the operator after the recursive call has moved the reader
            // on.
            const Token taken = reader_.Next();
            const std::int64_t right = Binary(level + 1);
            left = Apply(taken, left, right);
        }
    }

    std::int64_t Apply(const Token& op, std::int64_t a, std::int64_t b)
    {
        const std::string& t = op.text;
        if ((t == "/" || t == "%") && b == 0)
            throw CompileError(op.where, "division by zero " + context_);
        // Values are 32-bit quantities; keep them there so sums cannot overflow.
        const auto wrap = [](std::int64_t v) { return static_cast<std::int64_t>(static_cast<std::int32_t>(static_cast<std::uint32_t>(v))); };
        if (t == "||") return (a || b) ? 1 : 0;
        if (t == "&&") return (a && b) ? 1 : 0;
        if (t == "|") return wrap(a | b);
        if (t == "^") return wrap(a ^ b);
        if (t == "&") return wrap(a & b);
        if (t == "==") return a == b;
        if (t == "!=") return a != b;
        if (t == "<") return a < b;
        if (t == ">") return a > b;
        if (t == "<=") return a <= b;
        if (t == ">=") return a >= b;
        // The count is taken modulo 32, which keeps the shift defined for counts such as -1 or 40;
        // 1 << 33 gives 2.
        if (t == "<<") return wrap(static_cast<std::int64_t>(static_cast<std::uint64_t>(a) << (b & 31)));
        if (t == ">>") return wrap(static_cast<std::int64_t>(static_cast<std::uint32_t>(a) >> (b & 31)));
        if (t == "+") return wrap(a + b);
        if (t == "-") return wrap(a - b);
        if (t == "*") return wrap(a * b);
        if (t == "/") return wrap(a / b);
        return wrap(a % b);
    }

    std::int64_t Unary()
    {
        // Negating as unsigned avoids signed overflow for -2147483648, which comes out unchanged.
        if (reader_.AcceptPunctuator("-"))
            return static_cast<std::int32_t>(0u - static_cast<std::uint32_t>(Unary()));
        if (reader_.AcceptPunctuator("+"))
            return Unary();
        if (reader_.AcceptPunctuator("~"))
            return static_cast<std::int32_t>(~static_cast<std::uint32_t>(Unary()));
        if (reader_.AcceptPunctuator("!"))
            return Unary() == 0 ? 1 : 0;
        return Primary();
    }

    std::int64_t Primary()
    {
        const Token& token = reader_.Peek();
        if (token.kind == TokenKind::Number) {
            // Numbers are 32-bit: 0xFFFFFFFF is -1.
            return static_cast<std::int32_t>(static_cast<std::uint32_t>(reader_.Next().number));
        }
        if (reader_.AcceptPunctuator("(")) {
            const std::int64_t value = Full();
            reader_.ExpectPunctuator(")", context_);
            return value;
        }
        if (token.kind == TokenKind::Identifier) {
            // Platform names are tried before the rule for unknown ones, so they keep their value
            // on an #if line too.
            if (const auto value = BuiltinSymbol(token.text)) {
                reader_.Next();
                return *value;
            }
            if (unknown_ == UnknownNames::Zero) {
                reader_.Next();
                return 0;
            }
            reader_.Fail("unknown id '" + token.text + "' " + context_);
        }
        reader_.Fail("expected a number " + context_ + ", found " + reader_.Describe(token));
    }

    TokenReader& reader_;
    const std::string& context_;
    UnknownNames unknown_;
};

}  // namespace

bool StartsExpression(const TokenReader& reader)
{
    // Has to accept the same first tokens as Unary and Primary. An identifier counts even when it
    // is unknown, so a keyword also answers true; nothing is consumed.
    const Token& token = reader.Peek();
    if (token.kind == TokenKind::Number || token.kind == TokenKind::Identifier)
        return true;
    return reader.IsPunctuator("(") || reader.IsPunctuator("-") || reader.IsPunctuator("~") || reader.IsPunctuator("+") ||
           reader.IsPunctuator("!");
}

std::int64_t ParseExpression(TokenReader& reader, const std::string& context, UnknownNames unknown)
{
    return Evaluator(reader, context, unknown).Full();
}

std::uint32_t ParseStyle(TokenReader& reader, std::uint32_t initial, const std::string& context)
{
    std::uint32_t style = initial;
    do {
        // NOT covers one term, and terms apply from left to right, so a later one wins. From
        // 0x50000000, "NOT 0x10000000 | 1" gives 0x40000000 and then 0x40000001.
        const bool clear = reader.AcceptKeyword("NOT");
        const auto bits = static_cast<std::uint32_t>(Evaluator(reader, context, UnknownNames::Fail).BelowOr());
        style = clear ? (style & ~bits) : (style | bits);
    } while (reader.AcceptPunctuator("|"));
    return style;
}

std::uint16_t ParseWord(TokenReader& reader, const std::string& context)
{
    // Taken before parsing, so that the error points at the start of the expression.
    const SourceLocation where = reader.Where();
    const std::int64_t value = ParseExpression(reader, context);
    if (value < -32768 || value > 0xFFFF)
        throw CompileError(where, "value " + std::to_string(value) + " does not fit 16 bits " + context);
    return static_cast<std::uint16_t>(value);
}

std::int16_t ParseShort(TokenReader& reader, const std::string& context)
{
    const SourceLocation where = reader.Where();
    const std::int64_t value = ParseExpression(reader, context);
    // Unlike ParseWord, this rejects 0xFFFF, which is 65535 here; a negative coordinate needs its
    // minus sign.
    if (value < -32768 || value > 32767)
        throw CompileError(where, "value " + std::to_string(value) + " is out of range " + context);
    return static_cast<std::int16_t>(value);
}

}  // namespace nimbrel::rc
