/*
 * Holds what the statement compilers have in common: storing finished resources, finding files and
 * parsing the parts that several statements share. The parsing methods consume tokens from the one
 * shared reader, so each must be called with the reader at the right token and leaves it just
 * after what it read. Files found on the way are recorded for the dependency list.
 */
#include "rc/ScriptContext.h"

#include "rc/CompileError.h"
#include "rc/Expression.h"

namespace nimbrel::rc {

namespace fs = std::filesystem;

namespace {

std::string KindName(std::uint16_t type)
{
    switch (type) {
    case resources::kTypeDialog: return "dialog";
    case resources::kTypeMenu: return "menu";
    case resources::kTypeString: return "string";
    case resources::kTypeAccelerator: return "accelerator table";
    case resources::kTypeGroupIcon: return "icon";
    case resources::kTypeRcData: return "RCDATA resource";
    default: return "resource of type " + std::to_string(type);
    }
}

// An id of 0 marks a key with a text name; ParseResourceName keeps 0 out of the numbered ones.
std::string Describe(const resources::ResourceKey& key)
{
    if (key.id != 0)
        return std::to_string(key.id);
    return "\"" + Narrow(key.name) + "\"";
}

}  // namespace

std::string Narrow(const std::u16string& text)
{
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        char32_t c = text[i];
        if (c >= 0xD800 && c < 0xDC00 && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] < 0xE000) {
            // Joins a surrogate pair: D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
            // The extra ++i skips the second half.
            c = 0x10000 + ((c - 0xD800) << 10) + (text[i + 1] - 0xDC00);
            ++i;
        }
        // The value's size picks one to four bytes, the first holding the top bits and the others
        // six bits each. 0xE9 becomes C3 A9, and 0x20AC becomes E2 82 AC.
        if (c < 0x80) {
            out.push_back(static_cast<char>(c));
        } else if (c < 0x800) {
            out.push_back(static_cast<char>(0xC0 | (c >> 6)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        } else if (c < 0x10000) {
            out.push_back(static_cast<char>(0xE0 | (c >> 12)));
            out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        } else {
            out.push_back(static_cast<char>(0xF0 | (c >> 18)));
            out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        }
    }
    return out;
}

void ScriptContext::Add(const resources::ResourceKey& type, const resources::ResourceKey& name,
                        std::uint16_t resourceLanguage, std::vector<std::uint8_t> data, const SourceLocation& where)
{
    // A refusal by the builder is reported as a duplicate. The data is moved in, so the caller's
    // bytes are not copied here.
    if (!builder_.Add(type, name, resourceLanguage, std::move(data)))
        throw CompileError(where, KindName(type.id) + " " + Describe(name) + " is defined twice");
}

fs::path ScriptContext::FindFile(const std::u16string& name, const SourceLocation& where)
{
    const fs::path wanted = fs::u8path(Narrow(name));
    std::vector<fs::path> candidates;
    if (wanted.is_absolute()) {
        candidates.push_back(wanted);
    } else {
        // where.file is the file the token was used in, so an included script finds its files
        // beside itself. For a name that comes from a macro, that is the file using the macro,
        // since Expand resets the location.
        candidates.push_back(fs::path(where.file).parent_path() / wanted);
        for (const auto& folder : includeDirs_)
            candidates.push_back(folder / wanted);
    }
    for (const auto& candidate : candidates) {
        std::error_code error;
        if (fs::is_regular_file(candidate, error)) {
            // Recorded on success only; a file named by two statements is listed twice.
            filesRead_.push_back(candidate);
            return candidate;
        }
    }
    throw CompileError(where, "cannot find the file '" + Narrow(name) + "'");
}

// Expects the LANGUAGE keyword to be consumed already.
std::uint16_t ScriptContext::ParseLanguage()
{
    const SourceLocation where = reader.Where();
    const std::int64_t primary = ParseExpression(reader, "for the language");
    reader.ExpectPunctuator(",", "between the language and the sublanguage");
    const std::int64_t sub = ParseExpression(reader, "for the sublanguage");
    // The limits are the widths of the two fields, 10 and 6 bits, which together fill 16 bits
    // exactly, so the cast below loses nothing.
    if (primary < 0 || primary > 0x3FF || sub < 0 || sub > 0x3F)
        throw CompileError(where, "language out of range");
    // Language 9 with sublanguage 1 gives 9 | 0x400 = 0x409.
    return static_cast<std::uint16_t>(primary | (sub << 10));
}

std::uint16_t ScriptContext::SkipResourceOptions()
{
    static constexpr const char* kMemoryOptions[] = {"PRELOAD", "LOADONCALL", "FIXED", "MOVEABLE", "DISCARDABLE",
                                                     "PURE", "IMPURE", "SHARED", "NONSHARED"};
    // Starts from the script's current language. A LANGUAGE found below replaces this local value
    // only, so later resources are not affected.
    std::uint16_t resourceLanguage = language;
    for (;;) {
        bool skipped = false;
        for (const char* option : kMemoryOptions)
            skipped = skipped || reader.AcceptKeyword(option);
        if (skipped)
            continue;
        if (reader.AcceptKeyword("LANGUAGE")) {
            resourceLanguage = ParseLanguage();
            continue;
        }
        if (reader.AcceptKeyword("CHARACTERISTICS") || reader.AcceptKeyword("VERSION")) {
            // Parsed only to move the reader past the value, which is dropped.
            ParseExpression(reader, "after CHARACTERISTICS or VERSION");
            continue;
        }
        return resourceLanguage;
    }
}

resources::ResourceKey ParseResourceName(TokenReader& reader, const std::string& context)
{
    const SourceLocation where = reader.Where();
    if (reader.Peek().kind == TokenKind::String) {
        std::u16string name = reader.Next().string;
        if (name.empty() || name.size() > 0xFFFF)
            throw CompileError(where, "a resource name cannot be empty");
        return resources::ResourceKey::Text(std::move(name));
    }
    const std::int64_t id = ParseExpression(reader, context);
    // Checked on the 64-bit value before the cast, since 65537 would otherwise wrap to id 1.
    if (id < 1 || id > 0xFFFF)
        throw CompileError(where, "resource id " + std::to_string(id) + " is out of range (1 to 65535)");
    return resources::ResourceKey::Number(static_cast<std::uint16_t>(id));
}

}  // namespace nimbrel::rc
