// Raw data resources: a file's bytes, or a list of strings and numbers. A
// "string" is stored as UTF-8 and an L"string" as UTF-16, neither terminated;
// a number takes 16 bits, or 32 with the L suffix.
#include <fstream>
#include <iterator>

#include "rc/BinaryWriter.h"
#include "rc/CompileError.h"
#include "rc/Expression.h"
#include "rc/Statements.h"

namespace nimbrel::rc {

namespace {

// RCDATA blocks larger than this are surely a mistake in a device resource.
constexpr std::uintmax_t kMaxFileSize = 64u << 20;

std::vector<std::uint8_t> ReadFile(ScriptContext& context, const std::u16string& name, const SourceLocation& where)
{
    const auto path = context.FindFile(name, where);
    std::error_code error;
    const auto size = std::filesystem::file_size(path, error);
    if (error || size > kMaxFileSize)
        throw CompileError(where, "cannot read the file '" + Narrow(name) + "'");
    std::ifstream in(path, std::ios::binary);
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (!in.good() && !in.eof())
        throw CompileError(where, "cannot read the file '" + Narrow(name) + "'");
    return bytes;
}

}  // namespace

void CompileRcData(ScriptContext& context, const resources::ResourceKey& name, const SourceLocation& where)
{
    TokenReader& reader = context.reader;
    const std::uint16_t language = context.SkipResourceOptions();
    if (reader.Peek().kind == TokenKind::String) {
        const SourceLocation at = reader.Where();
        const std::u16string file = reader.Next().string;
        context.Add(resources::ResourceKey::Number(resources::kTypeRcData), name, language, ReadFile(context, file, at), where);
        return;
    }
    reader.ExpectBlockStart("for the RCDATA items");
    BinaryWriter out;
    while (!reader.AcceptBlockEnd("of the RCDATA items")) {
        if (reader.Peek().kind == TokenKind::String) {
            const Token token = reader.Next();
            if (token.wide) {
                for (char16_t c : token.string)
                    out.Word(c);
            } else {
                const std::string bytes = Narrow(token.string);
                out.Bytes(std::vector<std::uint8_t>(bytes.begin(), bytes.end()));
            }
        } else {
            // The L suffix of any number in the item makes it 32 bits wide.
            const std::size_t first = reader.Position();
            const std::int64_t value = ParseExpression(reader, "in RCDATA");
            bool isLong = false;
            for (std::size_t i = first; i < reader.Position(); ++i)
                isLong = isLong || reader.TokenAt(i).longNumber;
            if (isLong)
                out.Dword(static_cast<std::uint32_t>(value));
            else
                out.Word(static_cast<std::uint16_t>(value));
        }
        if (!reader.IsBlockEnd())
            reader.ExpectPunctuator(",", "between RCDATA items");
    }
    context.Add(resources::ResourceKey::Number(resources::kTypeRcData), name, language, out.Take(), where);
}

}  // namespace nimbrel::rc
