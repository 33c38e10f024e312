// Splits the lines of a resource script or header into tokens: identifiers,
// numbers (decimal, 0x hexadecimal, 0 octal, with the U and L suffixes),
// strings ("..." or L"...", UTF-8 in the file, with C escapes and "" for a
// quote) and punctuators.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "rc/Token.h"

namespace nimbrel::rc {

// The text with every // and /* */ comment replaced by blanks, line breaks
// kept so that line numbers stay right; quotes are respected. Throws
// CompileError for a comment that never ends.
std::string StripComments(std::string_view text, const std::string& file);

// The tokens of one line (without comments). Throws CompileError.
std::vector<Token> TokenizeLine(std::string_view line, const SourceLocation& where);

}  // namespace nimbrel::rc
