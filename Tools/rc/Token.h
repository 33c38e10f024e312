// Tokens of a resource script, each with the place it came from so that every
// error can name the file and line.
#pragma once

#include <cstdint>
#include <string>

namespace nimbrel::rc {

struct SourceLocation {
    std::string file;
    int line = 0;
};

enum class TokenKind { Identifier, Number, String, Punctuator, End };

struct Token {
    TokenKind kind = TokenKind::End;
    std::string text;           // identifier, punctuator, or the number as written
    std::int64_t number = 0;    // value of a number
    bool longNumber = false;    // a number with the L suffix (a DWORD in RCDATA)
    std::u16string string;      // value of a string, escapes resolved
    bool wide = false;          // written L"..."
    SourceLocation where;
};

}  // namespace nimbrel::rc
