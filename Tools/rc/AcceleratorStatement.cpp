// Accelerator tables: 8-byte entries (flags, key, command, padding), the last
// flagged 0x80.
#include <cctype>
#include <vector>

#include "rc/BinaryWriter.h"
#include "rc/CompileError.h"
#include "rc/Expression.h"
#include "rc/Statements.h"

namespace nimbrel::rc {

namespace {

constexpr std::uint16_t kVirtKey = 0x01;   // FVIRTKEY
constexpr std::uint16_t kNoInvert = 0x02;  // FNOINVERT
constexpr std::uint16_t kShift = 0x04;     // FSHIFT
constexpr std::uint16_t kControl = 0x08;   // FCONTROL
constexpr std::uint16_t kAlt = 0x10;       // FALT
// Set by CompileAccelerators on the final entry; no script option gives it.
constexpr std::uint16_t kLast = 0x80;

// One accelerator as parsed, still without the end flag; it becomes four words in the output, the
// fourth being padding.
struct Entry {
    std::uint16_t flags = 0;
    std::uint16_t key = 0;
    std::uint16_t command = 0;
};

// The key of a string event: one character, or ^ and a letter for that
// control character.
std::uint16_t StringKey(const std::u16string& text, const SourceLocation& where, bool& control)
{
    control = false;
    // A lone ^ is a plain key, since only a string of two units is read as a control character.
    if (text.size() == 1)
        return text[0];
    if (text.size() == 2 && text[0] == u'^') {
        // toupper is defined only for values that fit an unsigned char (and EOF), so larger units
        // pass unchanged and then fail the range test.
        const char16_t letter = text[1] < 0x80 ? static_cast<char16_t>(std::toupper(text[1])) : text[1];
        if (letter < u'@' || letter > u'_')
            throw CompileError(where, "^ must be followed by a letter in an accelerator key");
        control = true;
        // The range from @ to _ maps to 0 to 31: ^A and ^a give 1, ^[ gives 27.
        return static_cast<std::uint16_t>(letter - u'@');
    }
    throw CompileError(where, "an accelerator key string must be one character or ^ and a letter");
}

// Reads a key, a comma, a command and then options in any order. The loop only collects the
// options and their combinations are judged after it, so VIRTKEY may stand before or after SHIFT.
Entry ParseEntry(TokenReader& reader)
{
    // Taken before the first token is consumed, so errors about the entry as a whole point at its
    // start.
    const SourceLocation where = reader.Where();
    Entry entry;
    bool fromString = false;
    bool controlCharacter = false;
    if (reader.Peek().kind == TokenKind::String) {
        entry.key = StringKey(reader.Next().string, where, controlCharacter);
        fromString = true;
    } else {
        entry.key = ParseWord(reader, "for the accelerator key");
    }
    reader.ExpectPunctuator(",", "after the accelerator key");
    entry.command = ParseWord(reader, "for the accelerator command");
    // ASCII has no bit of its own, being the absence of FVIRTKEY; it is remembered only to refuse
    // it next to VIRTKEY.
    bool ascii = false;
    while (reader.AcceptPunctuator(",")) {
        const Token option = reader.Next();
        const auto is = [&](const char* word) { return option.kind == TokenKind::Identifier && EqualsIgnoringCase(option.text, word); };
        if (is("VIRTKEY"))
            entry.flags |= kVirtKey;
        else if (is("ASCII"))
            ascii = true;
        else if (is("NOINVERT"))
            entry.flags |= kNoInvert;
        else if (is("SHIFT"))
            entry.flags |= kShift;
        else if (is("CONTROL"))
            entry.flags |= kControl;
        else if (is("ALT"))
            entry.flags |= kAlt;
        else
            throw CompileError(option.where, "unknown accelerator option " + reader.Describe(option));
    }
    const bool virtualKey = entry.flags & kVirtKey;
    if (virtualKey && ascii)
        throw CompileError(where, "an accelerator cannot be both VIRTKEY and ASCII");
    // ALT is left out of this test, so a character key may have it.
    if (!virtualKey && (entry.flags & (kShift | kControl)))
        throw CompileError(where, "SHIFT and CONTROL need a VIRTKEY accelerator");
    if (virtualKey && controlCharacter)
        throw CompileError(where, "a ^ key cannot be a VIRTKEY accelerator");
    // Virtual-key codes of letters are the upper-case letters.
    if (virtualKey && fromString && entry.key >= u'a' && entry.key <= u'z')
        entry.key = static_cast<std::uint16_t>(entry.key - u'a' + u'A');
    return entry;
}

}  // namespace

// Reads the block and adds it as one resource. An empty table is refused, as it would have no last
// entry to carry the end flag.
void CompileAccelerators(ScriptContext& context, const resources::ResourceKey& name, const SourceLocation& where)
{
    TokenReader& reader = context.reader;
    const std::uint16_t language = context.SkipResourceOptions();
    reader.ExpectBlockStart("for the accelerators");
    std::vector<Entry> entries;
    while (!reader.AcceptBlockEnd("of the accelerators"))
        entries.push_back(ParseEntry(reader));
    if (entries.empty())
        throw CompileError(where, "an accelerator table needs at least one entry");
    BinaryWriter out;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        // Of three entries only the third gets 0x80, so with VIRTKEY alone its flags are 0x81; the
        // table is then 24 bytes long.
        out.Word(static_cast<std::uint16_t>(entries[i].flags | (i + 1 == entries.size() ? kLast : 0)));
        out.Word(entries[i].key);
        out.Word(entries[i].command);
        out.Word(0);
    }
    context.Add(resources::ResourceKey::Number(resources::kTypeAccelerator), name, language, out.Take(), where);
}

}  // namespace nimbrel::rc
