// The one error of the resource compiler: a message and where it applies.
// what() reads "file:line: error: message", the form editors and build logs
// recognise.
#pragma once

#include <stdexcept>
#include <string>

#include "rc/Token.h"

namespace nimbrel::rc {

class CompileError : public std::runtime_error {
public:
    CompileError(SourceLocation where, const std::string& message)
        : std::runtime_error(Format(where, message)), where_(std::move(where)), message_(message)
    {
    }

    const SourceLocation& Where() const { return where_; }
    const std::string& Message() const { return message_; }

private:
    static std::string Format(const SourceLocation& where, const std::string& message)
    {
        if (where.file.empty())
            return "error: " + message;
        if (where.line <= 0)
            return where.file + ": error: " + message;
        return where.file + ":" + std::to_string(where.line) + ": error: " + message;
    }

    SourceLocation where_;
    std::string message_;
};

}  // namespace nimbrel::rc
