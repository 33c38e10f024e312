/*
 * Drives the compilation: the preprocessor turns the script into tokens, CompileStatement consumes
 * them one statement at a time, and the context builds the output bytes. Each statement compiler
 * works on the same ScriptContext, so a LANGUAGE statement affects the resources that follow it.
 * Any error leaves as a CompileError, and no partial result is returned.
 */
#include "rc/ResourceScript.h"

#include "rc/CompileError.h"
#include "rc/Preprocessor.h"
#include "rc/ScriptContext.h"
#include "rc/Statements.h"
#include "rc/Symbols.h"

namespace nimbrel::rc {

namespace {

using CompileFunction = void (*)(ScriptContext&, const resources::ResourceKey&, const SourceLocation&);

struct ResourceType {
    const char* keyword;
    CompileFunction compile;
};

// Supporting a further type takes a row here and a compile function of this signature. Both dialog
// keywords lead to one function, which is not told which of them was used.
constexpr ResourceType kResourceTypes[] = {
    {"DIALOG", CompileDialog}, {"DIALOGEX", CompileDialog}, {"MENU", CompileMenu},
    {"ACCELERATORS", CompileAccelerators}, {"ICON", CompileIcon}, {"RCDATA", CompileRcData},
};

// Resource types of the platform's scripts that the device does not use.
constexpr const char* kUnsupportedTypes[] = {"BITMAP", "CURSOR", "FONT", "MENUEX", "VERSIONINFO", "MESSAGETABLE",
                                             "HTML", "TOOLBAR", "DLGINIT", "DLGINCLUDE", "TEXTINCLUDE"};

// Looks `ahead` tokens past the current one without consuming any; null means no supported type
// stands there.
const ResourceType* FindType(const TokenReader& reader, std::size_t ahead)
{
    for (const auto& type : kResourceTypes) {
        if (reader.IsKeyword(type.keyword, ahead))
            return &type;
    }
    return nullptr;
}

bool IsUnsupportedType(const TokenReader& reader, std::size_t ahead)
{
    for (const char* type : kUnsupportedTypes) {
        if (reader.IsKeyword(type, ahead))
            return true;
    }
    return false;
}

void CompileStatement(ScriptContext& context)
{
    TokenReader& reader = context.reader;
    // Taken before anything is consumed, so errors about the whole resource, such as a duplicate,
    // point at the start of its statement.
    const SourceLocation where = reader.Where();
    if (reader.AcceptKeyword("STRINGTABLE"))
        return CompileStringTable(context);
    if (reader.AcceptKeyword("LANGUAGE")) {
        context.language = context.ParseLanguage();
        return;
    }
    // ICON id "file": the icon statement written keyword first.
    if (reader.IsKeyword("ICON") && !FindType(reader, 1)) {
        // Skips the ICON keyword, so the id is read next and CompileIcon starts at the file name,
        // as it does for the usual order.
        reader.Next();
        const auto name = ParseResourceName(reader, "for the icon id");
        return CompileIcon(context, name, where);
    }
    const Token& first = reader.Peek();
    // Checked before the name is parsed, so that a misspelled statement keyword is reported as
    // such and not as a bad expression. An identifier passes if it is a built-in symbol or a type
    // keyword follows it.
    if (first.kind == TokenKind::Identifier && !BuiltinSymbol(first.text) && !FindType(reader, 1) && !IsUnsupportedType(reader, 1))
        reader.Fail("unknown keyword '" + first.text + "'");
    const auto name = ParseResourceName(reader, "for the resource name");
    if (IsUnsupportedType(reader, 0))
        reader.Fail("resource type '" + reader.Peek().text + "' is not supported");
    const ResourceType* type = FindType(reader, 0);
    if (!type) {
        if (reader.Peek().kind == TokenKind::Identifier)
            reader.Fail("unknown keyword '" + reader.Peek().text + "'");
        reader.Fail("expected a resource type after the resource name, found " + reader.Describe(reader.Peek()));
    }
    // The compile functions expect the reader just past the type keyword.
    reader.Next();
    type->compile(context, name, where);
}

}  // namespace

CompiledScript CompileScript(const CompileOptions& options)
{
    Preprocessor preprocessor(PreprocessOptions{options.includeDirs, options.defines});
    std::vector<Token> tokens = preprocessor.Run(options.script);
    // A statement cut short by the end of the script is reported at its last line.
    SourceLocation end{options.script.lexically_normal().string(), 0};
    if (!tokens.empty())
        end = tokens.back().where;
    TokenReader reader(std::move(tokens), end);
    ScriptContext context(reader, options.includeDirs);
    while (!reader.AtEnd())
        CompileStatement(context);

    CompiledScript result;
    result.bytes = context.Build();
    result.dependencies = preprocessor.FilesRead();
    // Adds the files that statements opened through FindFile, such as RCDATA files, to those the
    // preprocessor read.
    result.dependencies.insert(result.dependencies.end(), context.FilesRead().begin(), context.FilesRead().end());
    return result;
}

}  // namespace nimbrel::rc
