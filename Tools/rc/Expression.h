// Numeric expressions of resource scripts and of #if lines: C's integer
// operators over numbers, the names of Symbols.h and parentheses. Macros are
// already expanded by the preprocessor, so any name left is either a
// platform name or unknown.
#pragma once

#include <cstdint>
#include <string>

#include "rc/TokenReader.h"

namespace nimbrel::rc {

enum class UnknownNames {
    Fail,  // a script: an unknown name is an error
    Zero,  // an #if line: an unknown name is 0, as in C
};

// True when the next token can start an expression.
bool StartsExpression(const TokenReader& reader);

// Throws CompileError with `context` ("for a control id", ...) when there is
// no expression or it names something unknown.
std::int64_t ParseExpression(TokenReader& reader, const std::string& context, UnknownNames unknown = UnknownNames::Fail);

// A style: terms joined by |, each of which sets its bits, or, written
// NOT term, clears them, starting from `initial` (the statement's default).
std::uint32_t ParseStyle(TokenReader& reader, std::uint32_t initial, const std::string& context);

// An expression that must fit a 16-bit field; ids may be written -1 (0xFFFF).
std::uint16_t ParseWord(TokenReader& reader, const std::string& context);
// A dialog coordinate or size: -32768 to 32767.
std::int16_t ParseShort(TokenReader& reader, const std::string& context);

}  // namespace nimbrel::rc
