// Dialog templates. The controls' default styles are those of the platform's
// resource compiler: a style written in a control statement is added to the
// statement's default, and NOT removes bits from it.
#include <optional>

#include "rc/BinaryWriter.h"
#include "rc/CompileError.h"
#include "rc/Expression.h"
#include "rc/Statements.h"

namespace nimbrel::rc {

namespace {

constexpr std::uint32_t kChild = 0x40000000;    // WS_CHILD
constexpr std::uint32_t kVisible = 0x10000000;  // WS_VISIBLE
constexpr std::uint32_t kPopup = 0x80000000;    // WS_POPUP
constexpr std::uint32_t kBorder = 0x00800000;   // WS_BORDER
constexpr std::uint32_t kSysMenu = 0x00080000;  // WS_SYSMENU
constexpr std::uint32_t kCaption = 0x00C00000;  // WS_CAPTION
constexpr std::uint32_t kGroup = 0x00020000;    // WS_GROUP
constexpr std::uint32_t kTabStop = 0x00010000;  // WS_TABSTOP
// Tells the reader of a template that a font size and a face name follow the title.
constexpr std::uint32_t kSetFont = 0x40;        // DS_SETFONT

// The numbers by which a template names the six standard classes in place of a text.
enum Atom : std::uint16_t { kButton = 0x80, kEdit = 0x81, kStatic = 0x82, kListBox = 0x83, kScrollBar = 0x84, kComboBox = 0x85 };

// A control statement whose keyword settles the class and the default style, unlike the general
// CONTROL statement.
struct ControlKind {
    const char* keyword;
    // When false, the statement starts with the id and the title stays empty.
    bool hasText;
    std::uint16_t atom;
    std::uint32_t style;  // besides WS_CHILD | WS_VISIBLE
};

// The low bits are the class's own type or alignment, to which the group, border and Tab bits are
// added. Together with WS_CHILD | WS_VISIBLE, PUSHBUTTON starts as 0x50010000 and LTEXT as
// 0x50020000.
constexpr ControlKind kControlKinds[] = {
    {"LTEXT", true, kStatic, 0x0000 | kGroup},
    {"CTEXT", true, kStatic, 0x0001 | kGroup},
    {"RTEXT", true, kStatic, 0x0002 | kGroup},
    {"PUSHBUTTON", true, kButton, 0x0000 | kTabStop},
    {"DEFPUSHBUTTON", true, kButton, 0x0001 | kTabStop},
    {"CHECKBOX", true, kButton, 0x0002 | kTabStop},
    {"AUTOCHECKBOX", true, kButton, 0x0003 | kTabStop},
    {"RADIOBUTTON", true, kButton, 0x0004 | kTabStop},
    {"STATE3", true, kButton, 0x0005 | kTabStop},
    {"AUTO3STATE", true, kButton, 0x0006 | kTabStop},
    {"GROUPBOX", true, kButton, 0x0007},
    {"AUTORADIOBUTTON", true, kButton, 0x0009 | kTabStop},
    {"EDITTEXT", false, kEdit, 0x0000 | kBorder | kTabStop},
    {"LISTBOX", false, kListBox, 0x0001 | kBorder},
    {"COMBOBOX", false, kComboBox, 0x0001 | kTabStop},
    {"SCROLLBAR", false, kScrollBar, 0x0000},
};

struct PredefinedClass {
    const char* name;
    std::uint16_t atom;
};

// Searched without regard to case when a CONTROL statement names its class.
constexpr PredefinedClass kPredefinedClasses[] = {
    {"BUTTON", kButton}, {"EDIT", kEdit}, {"STATIC", kStatic},
    {"LISTBOX", kListBox}, {"SCROLLBAR", kScrollBar}, {"COMBOBOX", kComboBox},
};

// A menu, class or title field: nothing, a number or a text.
struct Field {
    // When set, it wins: WriteField then ignores the text.
    std::optional<std::uint16_t> id;
    std::u16string text;
};

// One parsed control. CompileDialog also uses one for the dialog's own frame, of which only the
// position and size are filled.
struct Control {
    std::uint32_t style = 0;
    std::uint32_t exStyle = 0;
    std::int16_t x = 0, y = 0, cx = 0, cy = 0;
    std::uint16_t id = 0;
    Field windowClass;
    Field title;
};

// Writes the word FFFF and the number, or the text with its terminator. The button class becomes
// FFFF 0080; a field with neither becomes the single word 0, which reads as nothing given.
void WriteField(BinaryWriter& out, const Field& field)
{
    if (field.id) {
        out.Word(0xFFFF);
        out.Word(*field.id);
        return;
    }
    out.Text(field.text);
}

// A zero unit would end the text early where the dialog manager reads it.
std::u16string TemplateText(TokenReader& reader, const std::string& context)
{
    // Saved before the string is consumed, so the error points at the text itself.
    const SourceLocation where = reader.Where();
    std::u16string text = reader.ExpectString(context);
    if (text.find(u'\0') != std::u16string::npos)
        throw CompileError(where, "a text cannot contain a zero character");
    return text;
}

// A control's text: a string, or a number (an icon's resource id, say).
Field ControlText(TokenReader& reader)
{
    if (reader.Peek().kind == TokenKind::String)
        return Field{std::nullopt, TemplateText(reader, "for the control text")};
    return Field{ParseWord(reader, "for the control text"), {}};
}

// Takes a predefined class as an identifier or a string, but another class only as a string:
// BUTTON and "button" both give 0x80, while "MyGrid" stays a name.
Field ControlClass(TokenReader& reader)
{
    const Token& token = reader.Peek();
    if (token.kind != TokenKind::String && token.kind != TokenKind::Identifier)
        reader.Fail("expected a control class, found " + reader.Describe(token));
    const std::string name = token.kind == TokenKind::String ? Narrow(token.string) : token.text;
    for (const auto& predefined : kPredefinedClasses) {
        if (EqualsIgnoringCase(name, predefined.name)) {
            reader.Next();
            return Field{predefined.atom, {}};
        }
    }
    if (token.kind == TokenKind::Identifier)
        reader.Fail("unknown control class '" + token.text + "' (write other classes as strings)");
    return Field{std::nullopt, TemplateText(reader, "for the control class")};
}

// Reads four signed 16-bit numbers in the order x, y, width, height. No comma is taken after the
// last, so the caller decides what may follow.
void ParsePosition(TokenReader& reader, Control& control)
{
    control.x = ParseShort(reader, "for the x position");
    reader.ExpectPunctuator(",", "after the x position");
    control.y = ParseShort(reader, "for the y position");
    reader.ExpectPunctuator(",", "after the y position");
    control.cx = ParseShort(reader, "for the width");
    reader.ExpectPunctuator(",", "after the width");
    control.cy = ParseShort(reader, "for the height");
}

// [, style [, extended style [, help id]]]
void ParseTrailingStyles(TokenReader& reader, Control& control, bool withStyle)
{
    // CONTROL has its style before the position and passes false; the keyword statements have it
    // here. The default goes in as the starting value so that NOT can take bits away: 0x50010000
    // with NOT WS_TABSTOP leaves 0x50000000.
    if (withStyle) {
        if (!reader.AcceptPunctuator(","))
            return;
        control.style = ParseStyle(reader, control.style, "for the control style");
    }
    if (!reader.AcceptPunctuator(","))
        return;
    control.exStyle = ParseStyle(reader, 0, "for the extended style");
    // The help id is read to get past it and then dropped, as the layout written by CompileDialog
    // has no field for it.
    if (reader.AcceptPunctuator(","))
        ParseExpression(reader, "for the help id");
}

// The general form: text, id, class, style, position. The style is required and starts from
// WS_CHILD | WS_VISIBLE alone, because no keyword supplies further bits.
Control ParseGenericControl(TokenReader& reader)
{
    Control control;
    control.title = ControlText(reader);
    reader.ExpectPunctuator(",", "after the control text");
    control.id = ParseWord(reader, "for the control id");
    reader.ExpectPunctuator(",", "after the control id");
    control.windowClass = ControlClass(reader);
    reader.ExpectPunctuator(",", "after the control class");
    control.style = ParseStyle(reader, kChild | kVisible, "for the control style");
    reader.ExpectPunctuator(",", "after the control style");
    ParsePosition(reader, control);
    ParseTrailingStyles(reader, control, false);
    return control;
}

Control ParseKindControl(TokenReader& reader, const ControlKind& kind)
{
    Control control;
    // Has to be set before ParseTrailingStyles, which starts from it and leaves it unchanged when
    // no style is written.
    control.style = kChild | kVisible | kind.style;
    control.windowClass = Field{kind.atom, {}};
    if (kind.hasText) {
        control.title = ControlText(reader);
        reader.ExpectPunctuator(",", "after the control text");
    }
    control.id = ParseWord(reader, "for the control id");
    reader.ExpectPunctuator(",", "after the control id");
    ParsePosition(reader, control);
    ParseTrailingStyles(reader, control, true);
    return control;
}

Control ParseControl(TokenReader& reader)
{
    // A copy, as it is still needed for the lookup and the message after Next has moved the reader
    // on.
    const Token keyword = reader.Peek();
    if (keyword.kind != TokenKind::Identifier)
        reader.Fail("expected a control statement, found " + reader.Describe(keyword));
    reader.Next();
    if (EqualsIgnoringCase(keyword.text, "CONTROL"))
        return ParseGenericControl(reader);
    for (const auto& kind : kControlKinds) {
        if (EqualsIgnoringCase(keyword.text, kind.keyword))
            return ParseKindControl(reader, kind);
    }
    // Carries the keyword's own place, because the reader already stands behind it.
    throw CompileError(keyword.where, "unknown keyword '" + keyword.text + "' in a dialog");
}

// An id of 0 marks a key that is a name, so only a nonzero number is written as a number.
Field MenuName(TokenReader& reader)
{
    const resources::ResourceKey key = ParseResourceName(reader, "for the dialog's menu");
    if (key.id != 0)
        return Field{key.id, {}};
    return Field{std::nullopt, key.name};
}

}  // namespace

// Works in three steps: the position and the option statements up to BEGIN, the controls up to
// END, then the binary template. Nothing is written while reading, because the final style and the
// count of controls stand at the front of the template.
void CompileDialog(ScriptContext& context, const resources::ResourceKey& name, const SourceLocation& where)
{
    TokenReader& reader = context.reader;
    std::uint16_t language = context.SkipResourceOptions();
    Control frame;
    ParsePosition(reader, frame);
    if (reader.AcceptPunctuator(","))
        ParseExpression(reader, "for the help id");

    // Optional, to tell a missing STYLE from STYLE 0: only the missing one gets the default bits.
    std::optional<std::uint32_t> style;
    std::uint32_t exStyle = 0;
    std::optional<std::u16string> caption;
    std::optional<std::pair<std::uint16_t, std::u16string>> font;
    Field windowClass;
    Field menu;
    // The statements may come in any order, and a repeated one replaces the earlier value.
    while (!reader.IsBlockStart()) {
        if (reader.AtEnd())
            reader.Fail("missing BEGIN in the dialog");
        if (reader.AcceptKeyword("STYLE")) {
            style = ParseStyle(reader, 0, "for the dialog style");
        } else if (reader.AcceptKeyword("EXSTYLE")) {
            exStyle = ParseStyle(reader, 0, "for the extended style");
        } else if (reader.AcceptKeyword("CAPTION")) {
            caption = TemplateText(reader, "after CAPTION");
        } else if (reader.AcceptKeyword("FONT")) {
            const std::uint16_t size = ParseWord(reader, "for the font size");
            reader.ExpectPunctuator(",", "after the font size");
            std::u16string face = TemplateText(reader, "for the font name");
            // The extended form's weight, italic flag and character set do not
            // exist in the standard layout.
            for (int extra = 0; extra < 3 && reader.AcceptPunctuator(","); ++extra)
                ParseExpression(reader, "for the font");
            font = std::make_pair(size, std::move(face));
        } else if (reader.AcceptKeyword("CLASS")) {
            if (reader.Peek().kind == TokenKind::String)
                windowClass = Field{std::nullopt, TemplateText(reader, "after CLASS")};
            else
                windowClass = Field{ParseWord(reader, "after CLASS"), {}};
        } else if (reader.AcceptKeyword("MENU")) {
            menu = MenuName(reader);
        } else if (reader.AcceptKeyword("LANGUAGE")) {
            // Replaces the language that SkipResourceOptions returned, for this dialog's resource.
            language = context.ParseLanguage();
        } else if (reader.AcceptKeyword("CHARACTERISTICS") || reader.AcceptKeyword("VERSION")) {
            // Read and dropped, since the template has no place for these values.
            ParseExpression(reader, "after CHARACTERISTICS or VERSION");
        } else if (reader.Peek().kind == TokenKind::Identifier) {
            reader.Fail("unknown keyword '" + reader.Peek().text + "' in a dialog");
        } else {
            reader.Fail("expected BEGIN in the dialog, found " + reader.Describe(reader.Peek()));
        }
    }
    reader.ExpectBlockStart("in the dialog");
    std::vector<Control> controls;
    while (!reader.AcceptBlockEnd("of the dialog")) {
        // The count is written as one word, which holds at most 65535.
        if (controls.size() == 0xFFFF)
            reader.Fail("too many controls in one dialog");
        controls.push_back(ParseControl(reader));
    }

    // Without STYLE a dialog is a bordered pop-up with a system menu, and a
    // CAPTION then gives it a title bar; with STYLE it has exactly those
    // bits. FONT always sets DS_SETFONT, which announces the font fields.
    std::uint32_t dialogStyle = style.value_or(kPopup | kBorder | kSysMenu);
    // The default is 0x80880000; a caption makes it 0x80C80000, and a font then 0x80C80040.
    if (!style && caption)
        dialogStyle |= kCaption;
    if (font)
        dialogStyle |= kSetFont;

    // The writes below follow the template's layout, which is read front to back, so their order
    // must not change. The part before the menu field takes 4 + 4 + 2 + 8 = 18 bytes.
    BinaryWriter out;
    out.Dword(dialogStyle);
    out.Dword(exStyle);
    out.Word(static_cast<std::uint16_t>(controls.size()));
    out.Short(frame.x);
    out.Short(frame.y);
    out.Short(frame.cx);
    out.Short(frame.cy);
    WriteField(out, menu);
    WriteField(out, windowClass);
    out.Text(caption.value_or(u""));
    // Tests the bit and not the font: a STYLE with DS_SETFONT but no FONT statement still gets the
    // fields it announces, a size of 0 and an empty name.
    if (dialogStyle & kSetFont) {
        out.Word(font ? font->first : 0);
        out.Text(font ? font->second : u"");
    }
    for (const Control& control : controls) {
        // A control starts at a multiple of 4 bytes. With no menu, class, caption or font the
        // header is 18 + 3 * 2 = 24 bytes and needs no padding; the caption "A" makes it 26, and
        // two zeros follow. As the padding stands before a control, none trails the last one.
        out.Align(4);
        out.Dword(control.style);
        out.Dword(control.exStyle);
        out.Short(control.x);
        out.Short(control.y);
        out.Short(control.cx);
        out.Short(control.cy);
        out.Word(control.id);
        WriteField(out, control.windowClass);
        WriteField(out, control.title);
        out.Word(0);  // no creation data
    }
    context.Add(resources::ResourceKey::Number(resources::kTypeDialog), name, language, out.Take(), where);
}

}  // namespace nimbrel::rc
