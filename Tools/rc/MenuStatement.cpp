// Menu templates: each level's items in order, the last flagged MF_END, a
// popup's items right after its text.
#include <vector>

#include "rc/BinaryWriter.h"
#include "rc/CompileError.h"
#include "rc/Expression.h"
#include "rc/Statements.h"

namespace nimbrel::rc {

namespace {

constexpr std::uint16_t kGrayed = 0x0001;
constexpr std::uint16_t kInactive = 0x0002;
constexpr std::uint16_t kChecked = 0x0008;
// Also decides the layout in WriteLevel: an item with this bit has no id and is followed by its
// children.
constexpr std::uint16_t kPopup = 0x0010;
constexpr std::uint16_t kMenuBarBreak = 0x0020;
constexpr std::uint16_t kMenuBreak = 0x0040;
constexpr std::uint16_t kEnd = 0x0080;
constexpr std::uint16_t kSeparator = 0x0800;
constexpr std::uint16_t kHelp = 0x4000;

struct Option {
    const char* keyword;
    std::uint16_t flag;
};

// The popup, end and separator bits are absent because they come from an item's form or position,
// not from an option word.
constexpr Option kOptions[] = {{"GRAYED", kGrayed},         {"INACTIVE", kInactive},   {"CHECKED", kChecked},
                               {"MENUBARBREAK", kMenuBarBreak}, {"MENUBREAK", kMenuBreak}, {"HELP", kHelp}};

// One menu entry with its submenu. A separator keeps the zero id and empty text; a popup's id is
// not written.
struct Item {
    std::uint16_t flags = 0;
    std::uint16_t id = 0;
    std::u16string text;
    std::vector<Item> children;
};

// Options follow the item, separated by commas or blanks.
std::uint16_t ParseOptions(TokenReader& reader)
{
    std::uint16_t flags = 0;
    for (;;) {
        // Looks past the comma before consuming anything. After a comma an option must follow, so
        // anything else is an error; without one, an unknown token such as the next MENUITEM
        // simply ends the list. ", GRAYED, CHECKED" gives 0x0001 | 0x0008 = 0x0009.
        const bool comma = reader.IsPunctuator(",");
        const std::size_t at = comma ? 1 : 0;
        const Option* found = nullptr;
        for (const auto& option : kOptions) {
            if (reader.IsKeyword(option.keyword, at))
                found = &option;
        }
        if (!found) {
            if (comma)
                reader.Fail("unknown menu option " + reader.Describe(reader.Peek(1)));
            return flags;
        }
        if (comma)
            reader.Next();
        reader.Next();
        flags |= found->flag;
    }
}

std::u16string ItemText(TokenReader& reader, const std::string& context)
{
    const SourceLocation where = reader.Where();
    std::u16string text = reader.ExpectString(context);
    // A menu template ends its texts with a zero, so one written as \0 inside would cut the text
    // short and shift the fields behind it.
    if (text.find(u'\0') != std::u16string::npos)
        throw CompileError(where, "a text cannot contain a zero character");
    return text;
}

std::vector<Item> ParseLevel(TokenReader& reader, int depth)
{
    // The top level is depth 1, so 16 levels are accepted. This also bounds the recursion of
    // WriteLevel, which follows the same tree.
    if (depth > 16)
        reader.Fail("menus nested too deeply");
    const SourceLocation levelStart = reader.Where();
    reader.ExpectBlockStart("for the menu items");
    std::vector<Item> items;
    while (!reader.AcceptBlockEnd("of the menu")) {
        Item item;
        if (reader.AcceptKeyword("POPUP")) {
            item.text = ItemText(reader, "after POPUP");
            // A popup's options stand before its block, so they must be read before the recursive
            // call; a grayed popup gets 0x0011.
            item.flags = static_cast<std::uint16_t>(kPopup | ParseOptions(reader));
            item.children = ParseLevel(reader, depth + 1);
        } else if (reader.AcceptKeyword("MENUITEM")) {
            if (reader.AcceptKeyword("SEPARATOR")) {
                item.flags = kSeparator;
            } else {
                item.text = ItemText(reader, "after MENUITEM");
                reader.ExpectPunctuator(",", "after the menu item text");
                item.id = ParseWord(reader, "for the menu item id");
                item.flags = ParseOptions(reader);
            }
        } else if (reader.Peek().kind == TokenKind::Identifier) {
            reader.Fail("unknown keyword '" + reader.Peek().text + "' in a menu");
        } else {
            reader.Fail("expected POPUP or MENUITEM, found " + reader.Describe(reader.Peek()));
        }
        items.push_back(std::move(item));
    }
    // The layout marks a level's end on its last item, so a level needs one.
    if (items.empty())
        throw CompileError(levelStart, "a menu or popup needs at least one item");
    return items;
}

void WriteLevel(BinaryWriter& out, const std::vector<Item>& items)
{
    for (std::size_t i = 0; i < items.size(); ++i) {
        const Item& item = items[i];
        // The end bit is added here, where the position is known: a separator in last place is
        // written as 0x0880. A popup that ends its level carries the bit itself, apart from the
        // one on its last child.
        const auto flags = static_cast<std::uint16_t>(item.flags | (i + 1 == items.size() ? kEnd : 0));
        out.Word(flags);
        if (!(item.flags & kPopup))
            out.Word(item.id);
        out.Text(item.text);
        if (item.flags & kPopup)
            WriteLevel(out, item.children);
    }
}

}  // namespace

void CompileMenu(ScriptContext& context, const resources::ResourceKey& name, const SourceLocation& where)
{
    const std::uint16_t language = context.SkipResourceOptions();
    // The whole tree is parsed before any output, so a syntax error throws before a resource is
    // added.
    const std::vector<Item> items = ParseLevel(context.reader, 1);
    BinaryWriter out;
    out.Word(0);  // version
    out.Word(0);  // no header extension
    WriteLevel(out, items);
    context.Add(resources::ResourceKey::Number(resources::kTypeMenu), name, language, out.Take(), where);
}

}  // namespace nimbrel::rc
