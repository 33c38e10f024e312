// String tables. Each string becomes its own RT_STRING resource named by its
// id, holding the text and a zero terminator, so that LoadStringW can hand
// out a pointer to a complete zero-terminated text.
#include "rc/BinaryWriter.h"
#include "rc/CompileError.h"
#include "rc/Expression.h"
#include "rc/Statements.h"

namespace nimbrel::rc {

void CompileStringTable(ScriptContext& context)
{
    TokenReader& reader = context.reader;
    const std::uint16_t language = context.SkipResourceOptions();
    reader.ExpectBlockStart("for the string table");
    while (!reader.AcceptBlockEnd("of the string table")) {
        const SourceLocation at = reader.Where();
        const std::int64_t id = ParseExpression(reader, "for the string id");
        if (id < 1 || id > 0xFFFF)
            throw CompileError(at, "string id " + std::to_string(id) + " is out of range (1 to 65535)");
        reader.AcceptPunctuator(",");
        std::u16string text = reader.ExpectString("for string " + std::to_string(id));
        // Adjacent strings are one text, as in C.
        while (reader.Peek().kind == TokenKind::String)
            text += reader.Next().string;
        if (text.find(u'\0') != std::u16string::npos)
            throw CompileError(at, "string " + std::to_string(id) + " contains a zero character");
        BinaryWriter out;
        out.Text(text);
        context.Add(resources::ResourceKey::Number(resources::kTypeString),
                    resources::ResourceKey::Number(static_cast<std::uint16_t>(id)), language, out.Take(), at);
    }
}

}  // namespace nimbrel::rc
