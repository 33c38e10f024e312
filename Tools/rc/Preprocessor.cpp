/*
 * Walks a script and its includes line by line and builds one list of expanded tokens. Run gives
 * the command-line macros to Define, then starts ProcessFile, which sends lines that begin with #
 * to Directive and the other active lines to Expand. Directive changes the shared macro table or,
 * through Include, enters ProcessFile again, so what a name expands to depends on the point the
 * walk has reached. Nested files append to the same tokens_, which puts their tokens where the
 * #include stood, while the stack of open #if groups belongs to one ProcessFile call.
 */
#include "rc/Preprocessor.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <sstream>

#include "rc/CompileError.h"
#include "rc/Expression.h"
#include "rc/Lexer.h"
#include "rc/TokenReader.h"

namespace nimbrel::rc {

namespace fs = std::filesystem;

namespace {

// The main script has depth 0, so includes down to depth 32 are read and one at 33 is refused.
// This ends the recursion of a file that keeps including itself.
constexpr int kMaxIncludeDepth = 32;
// A chain of macros that each use the next one twice grows exponentially; a
// single use expanding to more tokens than this is refused.
constexpr std::size_t kMaxExpansion = 100000;

// The extension is lowercased first, so RESOURCE.H counts too. ProcessFile asks this about the
// main script as well as about includes.
bool HeaderOnlyFile(const fs::path& path)
{
    std::string extension = path.extension().string();
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return extension == ".h" || extension == ".hh" || extension == ".hpp" || extension == ".c";
}

// The platform headers that scripts conventionally include for the names the
// compiler already knows.
bool PlatformHeader(const std::string& name)
{
    static const char* const kHeaders[] = {"windows.h", "winuser.h", "windef.h", "winnt.h", "winres.h",
                                           "winresrc.h", "commctrl.h", "aygshell.h"};
    // Folders and letter case are dropped before the comparison, so <Windows.h> matches windows.h.
    std::string lower = fs::path(name).filename().string();
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return std::any_of(std::begin(kHeaders), std::end(kHeaders), [&](const char* header) { return lower == header; });
}

std::string Trim(std::string_view text)
{
    std::size_t start = 0;
    // isspace is undefined for negative arguments, which bytes above 0x7F would be where char is
    // signed; hence the cast.
    while (start < text.size() && std::isspace(static_cast<unsigned char>(text[start])))
        ++start;
    std::size_t end = text.size();
    while (end > start && std::isspace(static_cast<unsigned char>(text[end - 1])))
        --end;
    return std::string(text.substr(start, end - start));
}

// The leading identifier of `text` and the rest after it.
std::pair<std::string, std::string> SplitName(const std::string& text)
{
    // "ID 5" splits into "ID" and " 5"; the space stays in the rest because Define has to see it.
    // A leading digit is accepted here and left for ValidName to refuse. If no name character
    // comes first, the name is empty.
    std::size_t i = 0;
    while (i < text.size() && (std::isalnum(static_cast<unsigned char>(text[i])) || text[i] == '_'))
        ++i;
    return {text.substr(0, i), text.substr(i)};
}

// Checks just for an empty name or a leading digit; the remaining characters are settled by
// SplitName.
bool ValidName(const std::string& name)
{
    return !name.empty() && !std::isdigit(static_cast<unsigned char>(name[0]));
}

}  // namespace

Preprocessor::Preprocessor(PreprocessOptions options) : options_(std::move(options)) {}

// The tokens are moved out at the end, but macros_, onceFiles_ and filesRead_ stay. FilesRead is
// therefore complete after this call, and a second Run would begin with the macros of the first.
std::vector<Token> Preprocessor::Run(const fs::path& script)
{
    const SourceLocation commandLine{"<command line>", 0};
    for (const auto& [name, value] : options_.defines) {
        // Comparing with SplitName's result refuses names with other characters in them, such as
        // "A(x)", which Define would otherwise take for a function-like macro.
        if (!ValidName(name) || SplitName(name).first != name)
            throw CompileError(commandLine, "bad macro name '" + name + "' in -D");
        // The space keeps a value that starts with a parenthesis from reading as a parameter list:
        // A with the value (1) becomes "A (1)", an ordinary macro.
        Define(name + " " + value, commandLine);
    }
    ProcessFile(script, 0);
    return std::move(tokens_);
}

void Preprocessor::ProcessFile(const fs::path& path, int depth)
{
    const std::string display = path.lexically_normal().string();
    std::error_code error;
    const fs::path canonical = fs::weakly_canonical(path, error);
    if (onceFiles_.count(canonical))
        return;
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw CompileError({display, 0}, "cannot read the file");
    std::ostringstream contents;
    contents << in.rdbuf();
    std::string text = contents.str();
    // A UTF-8 byte order mark would otherwise stand before the first line's text and hide a #
    // there.
    if (text.compare(0, 3, "\xEF\xBB\xBF") == 0)
        text.erase(0, 3);
    filesRead_.push_back(path);

    const bool directivesOnly = HeaderOnlyFile(path);
    text = StripComments(text, display);
    // A fresh stack for this file: an #endif in an included file cannot close an #if of the file
    // that includes it.
    std::vector<Conditional> conditionals;
    std::istringstream lines(text);
    std::string physical;
    int lineNumber = 0;
    while (std::getline(lines, physical)) {
        ++lineNumber;
        // Taken before continuation lines are joined, so tokens and errors of a joined line carry
        // the number of its first physical line.
        const SourceLocation where{display, lineNumber};
        std::string line = physical;
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        // A backslash at the end of a line continues it on the next.
        std::string next;
        // getline is tested last, so a next line is read only after a backslash was found. The
        // loop repeats because the joined line may itself end in a backslash.
        while (!line.empty() && line.back() == '\\' && std::getline(lines, next)) {
            ++lineNumber;
            line.pop_back();
            if (!next.empty() && next.back() == '\r')
                next.pop_back();
            line += next;
        }
        const std::string trimmed = Trim(line);
        // Directives go through even in an inactive region, since Directive must see the nested
        // #if and #endif lines to keep the stack balanced.
        if (!trimmed.empty() && trimmed[0] == '#') {
            Directive(Trim(std::string_view(trimmed).substr(1)), where, path, conditionals, depth);
            continue;
        }
        const bool active = conditionals.empty() || conditionals.back().active;
        if (!active || directivesOnly || trimmed.empty())
            continue;
        for (const Token& token : TokenizeLine(line, where)) {
            std::vector<std::string> expanding;
            // The budget is renewed for each token of the source line, so it limits one macro use
            // and not the length of the script.
            expansionBudget_ = kMaxExpansion;
            Expand(token, tokens_, expanding);
        }
    }
    // The innermost group still open is the one reported, at the line of its #if.
    if (!conditionals.empty())
        throw CompileError(conditionals.back().where, "#if without #endif");
}

// Conditionals are handled before the test for an inactive region, and the other directives after
// it. In a skipped branch an unknown directive or an #error therefore has no effect.
void Preprocessor::Directive(const std::string& line, const SourceLocation& where, const fs::path& file,
                             std::vector<Conditional>& conditionals, int depth)
{
    auto [name, rawRest] = SplitName(line);
    const std::string rest = Trim(rawRest);
    const bool active = conditionals.empty() || conditionals.back().active;

    if (name == "if" || name == "ifdef" || name == "ifndef") {
        Conditional group;
        group.parentActive = active;
        group.where = where;
        // In a skipped region the condition is not evaluated, so a malformed one raises no error
        // there. The group is still pushed, inactive, to pair with its #endif.
        if (active) {
            if (name == "if") {
                group.active = EvaluateCondition(rest, where);
            } else {
                const std::string macro = SplitName(rest).first;
                if (!ValidName(macro))
                    throw CompileError(where, "expected a macro name after #" + name);
                // Equality of the two flags covers both forms: for #ifndef with an undefined
                // macro, false == false makes the group active.
                group.active = (macros_.count(macro) != 0) == (name == "ifdef");
            }
        }
        group.taken = group.active;
        conditionals.push_back(group);
        return;
    }
    if (name == "elif" || name == "else" || name == "endif") {
        if (conditionals.empty())
            throw CompileError(where, "#" + name + " without #if");
        Conditional& group = conditionals.back();
        if (name == "endif") {
            conditionals.pop_back();
            return;
        }
        if (group.seenElse)
            throw CompileError(where, "#" + name + " after #else");
        if (name == "else") {
            group.seenElse = true;
            group.active = group.parentActive && !group.taken;
        } else {
            // The order of the tests matters: once a branch was taken, the condition is not
            // evaluated. With #if 0, #elif 1, #elif 1, the second branch sets taken and the third
            // stays inactive.
            group.active = group.parentActive && !group.taken && EvaluateCondition(rest, where);
        }
        group.taken = group.taken || group.active;
        return;
    }
    if (!active)
        return;
    if (name.empty() && rest.empty())
        return;  // the null directive
    if (name == "define")
        return Define(rest, where);
    if (name == "undef") {
        macros_.erase(SplitName(rest).first);
        return;
    }
    if (name == "include")
        return Include(rest, where, file, depth);
    if (name == "pragma") {
        if (SplitName(rest).first == "once") {
            std::error_code error;
            onceFiles_.insert(fs::weakly_canonical(file, error));
        }
        return;
    }
    if (name == "error")
        throw CompileError(where, "#error " + rest);
    if (name == "warning" || name == "line")
        return;
    throw CompileError(where, "unknown directive '#" + name + "'");
}

void Preprocessor::Define(const std::string& rest, const SourceLocation& where)
{
    const auto [name, body] = SplitName(rest);
    if (!ValidName(name))
        throw CompileError(where, "expected a macro name after #define");
    Macro macro;
    // The body still has its leading space, which tells the forms apart: "F(x) x" is
    // function-like, while "F (1)" has the body (1). Nothing of a function-like body is kept, but
    // the name counts as defined for #ifdef.
    if (!body.empty() && body[0] == '(') {
        macro.functionLike = true;
        macros_[name] = std::move(macro);
        return;
    }
    // A header may define macros that are not resource-script tokens (a
    // character literal, say); that is an error only where a script uses one.
    try {
        macro.body = TokenizeLine(body, where);
    } catch (const CompileError& error) {
        // The name is still entered in the table, so #ifdef finds it. Expand throws the kept error
        // when the macro is used.
        macro.error = error;
    }
    macros_[name] = std::move(macro);
}

void Preprocessor::Include(const std::string& rest, const SourceLocation& where, const fs::path& file, int depth)
{
    if (depth + 1 > kMaxIncludeDepth)
        throw CompileError(where, "#include nested too deeply");
    if (rest.size() < 2 || !((rest.front() == '"' && rest.find('"', 1) != std::string::npos) ||
                             (rest.front() == '<' && rest.find('>') != std::string::npos)))
        throw CompileError(where, "expected \"file\" or <file> after #include");
    const bool quoted = rest.front() == '"';
    // For "a.h" the closing quote is at index 4, so 4 - 1 = 3 characters are taken from index 1.
    const std::string name = rest.substr(1, rest.find(quoted ? '"' : '>', 1) - 1);
    std::vector<fs::path> folders;
    // The including file's own folder is searched first, and only for the quoted form.
    if (quoted)
        folders.push_back(file.parent_path());
    folders.insert(folders.end(), options_.includeDirs.begin(), options_.includeDirs.end());
    for (const auto& folder : folders) {
        const fs::path candidate = folder / name;
        std::error_code error;
        if (fs::is_regular_file(candidate, error))
            return ProcessFile(candidate, depth + 1);
    }
    // Reached only after the search failed, so a copy of windows.h in an -I folder is read instead
    // of skipped. The quoted form of a missing header is an error.
    if (!quoted && PlatformHeader(name))
        return;
    throw CompileError(where, "cannot find the include file '" + name + "'");
}

// Works in two passes: 'defined' is replaced by 1 or 0 first, then macros are expanded. In the
// other order, defined(A) with A defined as 5 would turn into defined(5).
bool Preprocessor::EvaluateCondition(const std::string& text, const SourceLocation& where)
{
    const std::vector<Token> raw = TokenizeLine(text, where);
    std::vector<Token> resolved;
    for (std::size_t i = 0; i < raw.size(); ++i) {
        if (raw[i].kind != TokenKind::Identifier || raw[i].text != "defined") {
            resolved.push_back(raw[i]);
            continue;
        }
        const bool parenthesised = i + 1 < raw.size() && raw[i + 1].kind == TokenKind::Punctuator && raw[i + 1].text == "(";
        const std::size_t nameAt = i + (parenthesised ? 2 : 1);
        if (nameAt >= raw.size() || raw[nameAt].kind != TokenKind::Identifier)
            throw CompileError(where, "expected a macro name after 'defined'");
        if (parenthesised && (nameAt + 1 >= raw.size() || raw[nameAt + 1].text != ")"))
            throw CompileError(where, "expected ')' after 'defined(" + raw[nameAt].text + "'");
        Token value;
        value.kind = TokenKind::Number;
        value.number = macros_.count(raw[nameAt].text) ? 1 : 0;
        value.text = std::to_string(value.number);
        value.where = where;
        resolved.push_back(value);
        // Moves to the last token used, and the loop steps past it. For defined(X) at index 0 the
        // name is at 2 and i becomes 3, the closing parenthesis.
        i = nameAt + (parenthesised ? 1 : 0);
    }
    TokenReader reader(ExpandAll(resolved), where);
    if (reader.AtEnd())
        throw CompileError(where, "#if without a condition");
    const std::int64_t value = ParseExpression(reader, "in #if", UnknownNames::Zero);
    // Tokens left after a complete expression are an error, not ignored.
    if (!reader.AtEnd())
        reader.Fail("unexpected " + reader.Describe(reader.Peek()) + " in #if");
    return value != 0;
}

// Appends the full expansion of one token to `out`, depth first. `expanding` holds the macros now
// being expanded, and a name found in it is emitted as it stands: with A defined as B and B as A,
// a use of A gives A.
void Preprocessor::Expand(const Token& token, std::vector<Token>& out, std::vector<std::string>& expanding)
{
    const auto found = token.kind == TokenKind::Identifier ? macros_.find(token.text) : macros_.end();
    if (found == macros_.end() || std::find(expanding.begin(), expanding.end(), token.text) != expanding.end()) {
        if (expansionBudget_ == 0)
            throw CompileError(token.where, "a macro expands to too many tokens");
        --expansionBudget_;
        out.push_back(token);
        return;
    }
    if (found->second.functionLike)
        throw CompileError(token.where, "function-like macro '" + token.text + "' cannot be used in a resource script");
    if (found->second.error)
        throw *found->second.error;
    expanding.push_back(token.text);
    // Each part is a copy, so changing its location leaves the stored body as it was.
    for (Token part : found->second.body) {
        // Errors in an expansion are reported where the macro is used.
        part.where = token.where;
        Expand(part, out, expanding);
    }
    // Popped so that the same macro can expand again later in the same body; only nesting inside
    // itself is blocked.
    expanding.pop_back();
}

std::vector<Token> Preprocessor::ExpandAll(const std::vector<Token>& tokens)
{
    std::vector<Token> out;
    for (const Token& token : tokens) {
        std::vector<std::string> expanding;
        expansionBudget_ = kMaxExpansion;
        Expand(token, out, expanding);
    }
    return out;
}

}  // namespace nimbrel::rc
