// The preprocessor of resource scripts: #include, #define (object-like macros),
// #undef, #if/#ifdef/#ifndef/#elif/#else/#endif, #pragma once, #error, and
// comments. It turns a script and everything it includes into one list of
// tokens with macros expanded.
//
// As the platform's resource compiler does, a file included with a .h, .hh,
// .hpp or .c name contributes only its directives: the C or C++ code a shared
// id header may hold is skipped. Function-like macros are recorded so that
// headers may define them, but a script cannot use them. An #include <...> of
// one of the platform's own headers that no -I folder holds is skipped, since
// the compiler knows the platform's names itself (Symbols.h).
#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "rc/CompileError.h"
#include "rc/Token.h"

namespace nimbrel::rc {

struct PreprocessOptions {
    std::vector<std::filesystem::path> includeDirs;
    std::vector<std::pair<std::string, std::string>> defines;  // -D NAME=VALUE
};

class Preprocessor {
public:
    explicit Preprocessor(PreprocessOptions options);

    // All tokens of the script; throws CompileError.
    std::vector<Token> Run(const std::filesystem::path& script);

    // Every file read, the script first: what the output depends on.
    const std::vector<std::filesystem::path>& FilesRead() const { return filesRead_; }

private:
    struct Macro {
        std::vector<Token> body;
        bool functionLike = false;
        std::optional<CompileError> error;  // the body is not made of script tokens
    };

    struct Conditional {
        bool parentActive = true;
        bool active = false;
        bool taken = false;  // a branch of this group was already active
        bool seenElse = false;
        SourceLocation where;
    };

    void ProcessFile(const std::filesystem::path& path, int depth);
    void Directive(const std::string& line, const SourceLocation& where, const std::filesystem::path& file,
                   std::vector<Conditional>& conditionals, int depth);
    void Define(const std::string& rest, const SourceLocation& where);
    void Include(const std::string& rest, const SourceLocation& where, const std::filesystem::path& file, int depth);
    bool EvaluateCondition(const std::string& text, const SourceLocation& where);
    void Expand(const Token& token, std::vector<Token>& out, std::vector<std::string>& expanding);
    std::vector<Token> ExpandAll(const std::vector<Token>& tokens);

    PreprocessOptions options_;
    std::map<std::string, Macro> macros_;
    std::set<std::filesystem::path> onceFiles_;
    std::vector<std::filesystem::path> filesRead_;
    std::vector<Token> tokens_;
    std::size_t expansionBudget_ = 0;
};

}  // namespace nimbrel::rc
