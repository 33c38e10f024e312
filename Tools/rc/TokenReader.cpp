/*
 * Keeps one position that moves only forward through tokens made beforehand. The Is calls look
 * without moving, the Accept calls step past a token only when it matches, and the Expect calls
 * throw through Fail when it does not. Past the last token Peek yields the end token, so
 * look-ahead needs no bounds check in the parsers.
 */
#include "rc/TokenReader.h"

#include <cctype>

#include "rc/CompileError.h"

namespace nimbrel::rc {

bool EqualsIgnoringCase(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        // toupper is undefined for negative values other than EOF, so bytes above 127 go in as
        // unsigned.
        if (std::toupper(static_cast<unsigned char>(a[i])) != std::toupper(static_cast<unsigned char>(b[i])))
            return false;
    }
    return true;
}

TokenReader::TokenReader(std::vector<Token> tokens, SourceLocation end) : tokens_(std::move(tokens))
{
    end_.kind = TokenKind::End;
    end_.where = std::move(end);
}

const Token& TokenReader::Peek(std::size_t ahead) const
{
    // With three tokens and the position at 2, Peek(0) gives the last one and Peek(1) the end
    // token.
    if (position_ + ahead >= tokens_.size())
        return end_;
    return tokens_[position_ + ahead];
}

Token TokenReader::Next()
{
    // The position stays put at the end, so further calls keep returning the end token.
    if (AtEnd())
        return end_;
    return tokens_[position_++];
}

bool TokenReader::IsKeyword(std::string_view word, std::size_t ahead) const
{
    const Token& token = Peek(ahead);
    return token.kind == TokenKind::Identifier && EqualsIgnoringCase(token.text, word);
}

bool TokenReader::AcceptKeyword(std::string_view word)
{
    if (!IsKeyword(word))
        return false;
    ++position_;
    return true;
}

bool TokenReader::IsPunctuator(std::string_view text, std::size_t ahead) const
{
    const Token& token = Peek(ahead);
    return token.kind == TokenKind::Punctuator && token.text == text;
}

bool TokenReader::AcceptPunctuator(std::string_view text)
{
    if (!IsPunctuator(text))
        return false;
    ++position_;
    return true;
}

void TokenReader::ExpectPunctuator(std::string_view text, const std::string& context)
{
    if (AcceptPunctuator(text))
        return;
    Fail("expected '" + std::string(text) + "' " + context + ", found " + Describe(Peek()));
}

void TokenReader::ExpectBlockStart(const std::string& context)
{
    if (AcceptKeyword("BEGIN") || AcceptPunctuator("{"))
        return;
    Fail("expected BEGIN " + context + ", found " + Describe(Peek()));
}

bool TokenReader::AcceptBlockEnd(const std::string& context)
{
    // Neither END nor } can match here any more, so without the throw a loop waiting for the
    // closing token would not learn that it is missing.
    if (AtEnd())
        Fail("missing END " + context);
    return AcceptKeyword("END") || AcceptPunctuator("}");
}

std::u16string TokenReader::ExpectString(const std::string& context)
{
    if (Peek().kind != TokenKind::String)
        Fail("expected a string " + context + ", found " + Describe(Peek()));
    return Next().string;
}

void TokenReader::Fail(const std::string& message) const
{
    throw CompileError(Peek().where, message);
}

std::string TokenReader::Describe(const Token& token) const
{
    switch (token.kind) {
    case TokenKind::End: return "the end of the file";
    case TokenKind::String: return "a string";
    default: return "'" + token.text + "'";
    }
}

}  // namespace nimbrel::rc
