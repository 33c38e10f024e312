// Walks a list of tokens for the statement parsers: look-ahead, keywords
// (compared without regard to letter case, as resource scripts do) and
// errors at the current token's place.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "rc/Token.h"

namespace nimbrel::rc {

class TokenReader {
public:
    // `end` is where errors about a missing token at the end are reported.
    TokenReader(std::vector<Token> tokens, SourceLocation end);

    bool AtEnd() const { return position_ >= tokens_.size(); }
    const Token& Peek(std::size_t ahead = 0) const;
    Token Next();
    // The index of the next token, and a token already read by its index.
    std::size_t Position() const { return position_; }
    const Token& TokenAt(std::size_t index) const { return tokens_.at(index); }

    bool IsKeyword(std::string_view word, std::size_t ahead = 0) const;
    bool AcceptKeyword(std::string_view word);
    bool IsPunctuator(std::string_view text, std::size_t ahead = 0) const;
    bool AcceptPunctuator(std::string_view text);
    // Throws "expected 'text' <context>" unless the next token is `text`.
    void ExpectPunctuator(std::string_view text, const std::string& context);

    // BEGIN or {, END or }.
    bool IsBlockStart() const { return IsKeyword("BEGIN") || IsPunctuator("{"); }
    bool IsBlockEnd() const { return IsKeyword("END") || IsPunctuator("}"); }
    void ExpectBlockStart(const std::string& context);
    // Consumes END or }; throws at the end of the input.
    bool AcceptBlockEnd(const std::string& context);

    // A string token's value; throws "expected a string <context>".
    std::u16string ExpectString(const std::string& context);

    const SourceLocation& Where() const { return Peek().where; }
    [[noreturn]] void Fail(const std::string& message) const;

    // How the current token reads in a message: 'NAME', '"text"', or "the end of the file".
    std::string Describe(const Token& token) const;

private:
    std::vector<Token> tokens_;
    std::size_t position_ = 0;
    Token end_;
};

bool EqualsIgnoringCase(std::string_view a, std::string_view b);

}  // namespace nimbrel::rc
