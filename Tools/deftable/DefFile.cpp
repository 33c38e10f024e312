/*
 * Turns the text of a module definition file into a DefFile, or throws a DefError at the first
 * thing it does not accept. Parser walks the text line by line; a line loses its comment, is split
 * into tokens and is handed on by its first token: LIBRARY, EXPORTS or, once EXPORTS was seen, an
 * export. The line counter, the section flags and the ordinals and names seen so far live in the
 * Parser, so one Parser serves one text.
 */
#include "DefFile.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <map>
#include <set>

namespace nimbrel::deftable {
namespace {

std::string Upper(std::string_view text)
{
    std::string result(text);
    std::transform(result.begin(), result.end(), result.begin(), [](unsigned char c) { return std::toupper(c); });
    return result;
}

// Takes letters, digits and underscores, with no digit in front, so a decorated name such as
// _Run@8 is refused.
bool IsIdentifier(std::string_view text)
{
    if (text.empty() || std::isdigit(static_cast<unsigned char>(text.front())))
        return false;
    return std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isalnum(c) || c == '_'; });
}

// Statements of definition files that this tool does not take.
bool IsOtherStatement(const std::string& keyword)
{
    static const std::set<std::string> statements = {"NAME", "DESCRIPTION", "STACKSIZE", "HEAPSIZE", "SECTIONS",
        "SEGMENTS", "VERSION", "IMPORTS", "STUB", "CODE", "DATA"};
    return statements.count(keyword) != 0;
}

class Parser {
public:
    explicit Parser(const std::string& fileName) : fileName_(fileName) {}

    DefFile Parse(std::string_view text)
    {
        std::size_t start = 0;
        // The test is <= so that the piece after the last newline counts as a line, even when
        // empty; an empty text has one line. At the end of the text start becomes size + 1, which
        // stops the loop.
        while (start <= text.size()) {
            const std::size_t end = std::min(text.find('\n', start), text.size());
            ++line_;
            ParseLine(text.substr(start, end - start));
            start = end + 1;
        }
        // This failure and the next carry the number of the last line, where the counter stands by
        // now.
        if (!inExports_)
            Fail("no EXPORTS section");
        if (file_.exports.empty())
            Fail("the EXPORTS section lists no function");
        return file_;
    }

private:
    // Does not return, and the callers build on that: the code after a failed check may take the
    // checked condition as met.
    [[noreturn]] void Fail(const std::string& message) const
    {
        throw DefError(fileName_ + ":" + std::to_string(line_) + ": " + message);
    }

    // Splits at white space; a quoted text is one token without its quotes and may hold blanks.
    static std::vector<std::string> Tokens(std::string_view line)
    {
        std::vector<std::string> tokens;
        std::size_t i = 0;
        while (i < line.size()) {
            if (std::isspace(static_cast<unsigned char>(line[i]))) {
                ++i;
                continue;
            }
            if (line[i] == '"') {
                const std::size_t close = line.find('"', i + 1);
                // Returns only the unclosed rest with its opening quote and drops the tokens
                // before it. As a first token it matches no keyword and is no identifier, so
                // ParseLine fails before and after EXPORTS alike.
                if (close == std::string_view::npos)
                    return {std::string(line.substr(i))};  // reported as a bad token
                tokens.emplace_back(line.substr(i + 1, close - i - 1));
                i = close + 1;
                continue;
            }
            std::size_t j = i;
            while (j < line.size() && !std::isspace(static_cast<unsigned char>(line[j])))
                ++j;
            tokens.emplace_back(line.substr(i, j - i));
            i = j;
        }
        return tokens;
    }

    void ParseLine(std::string_view line)
    {
        if (const std::size_t comment = line.find(';'); comment != std::string_view::npos)
            line = line.substr(0, comment);
        const auto tokens = Tokens(line);
        if (tokens.empty())
            return;
        const std::string keyword = Upper(tokens[0]);
        if (keyword == "LIBRARY")
            return ParseLibrary(tokens);
        if (keyword == "EXPORTS") {
            if (inExports_)
                Fail("a second EXPORTS section");
            if (tokens.size() > 1)
                Fail("EXPORTS stands alone on its line");
            inExports_ = true;
            return;
        }
        // Tested before the export path, so such a statement gets its own message instead of one
        // about a missing ordinal.
        if (IsOtherStatement(keyword))
            Fail("the " + keyword + " statement is not supported");
        if (!inExports_)
            Fail("'" + tokens[0] + "' before the EXPORTS section");
        ParseExport(tokens);
    }

    void ParseLibrary(const std::vector<std::string>& tokens)
    {
        if (sawLibrary_)
            Fail("a second LIBRARY statement");
        if (inExports_)
            Fail("LIBRARY after the EXPORTS section");
        if (tokens.size() > 2)
            Fail("LIBRARY takes only the library's name");
        sawLibrary_ = true;
        if (tokens.size() == 2)
            file_.library = tokens[1];
    }

    void ParseExport(const std::vector<std::string>& tokens)
    {
        DefExport entry;
        entry.line = line_;
        entry.name = tokens[0];
        if (entry.name.find('=') != std::string::npos)
            Fail("internal names (Name=Other) are not supported: " + entry.name);
        if (!IsIdentifier(entry.name))
            Fail("'" + entry.name + "' is not a function name");
        std::size_t next = 1;
        std::string ordinalText;
        // Reads both "Run @ 5" and "Run @5": a lone @ takes the next token as the number,
        // otherwise the number is the rest of the same token. A lone @ at the end of the line has
        // no number and fails.
        if (next < tokens.size() && tokens[next] == "@" && next + 1 < tokens.size()) {
            ordinalText = tokens[next + 1];
            next += 2;
        } else if (next < tokens.size() && tokens[next].size() > 1 && tokens[next][0] == '@') {
            ordinalText = tokens[next].substr(1);
            ++next;
        } else {
            Fail(entry.name + " has no ordinal (@n)");
        }
        entry.ordinal = ParseOrdinal(ordinalText);
        for (; next < tokens.size(); ++next) {
            const std::string option = Upper(tokens[next]);
            if (option == "NONAME")
                entry.noName = true;
            else if (option == "PRIVATE")
                continue;  // only about import libraries, which are not made here
            else
                Fail("'" + tokens[next] + "' is not an export option (NONAME or PRIVATE)");
        }
        // The map keeps the name so that the message can tell who holds the ordinal. Names are
        // compared with their case, so Run and run may both be exported under different ordinals.
        if (const auto it = ordinals_.find(entry.ordinal); it != ordinals_.end())
            Fail("ordinal " + std::to_string(entry.ordinal) + " is already given to " + it->second);
        if (!names_.insert(entry.name).second)
            Fail(entry.name + " is exported twice");
        ordinals_[entry.ordinal] = entry.name;
        file_.exports.push_back(entry);
    }

    unsigned ParseOrdinal(const std::string& text) const
    {
        unsigned value = 0;
        const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
        // The whole token must be a number: "12x" stops early at the x, and a value too big for
        // unsigned sets ec. Both end here rather than in the range test.
        if (result.ec != std::errc() || result.ptr != text.data() + text.size())
            Fail("'" + text + "' is not an ordinal");
        if (value < 1 || value > 65535)
            Fail("ordinal " + text + " is outside 1 to 65535");
        return value;
    }

    // A reference, so the caller's string must outlive the Parser.
    const std::string& fileName_;
    int line_ = 0;
    bool sawLibrary_ = false;
    bool inExports_ = false;
    DefFile file_;
    std::map<unsigned, std::string> ordinals_;
    std::set<std::string> names_;
};

}  // namespace

DefFile ParseDefFile(std::string_view text, const std::string& fileName)
{
    return Parser(fileName).Parse(text);
}

}  // namespace nimbrel::deftable
