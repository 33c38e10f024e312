// registry get|set|list|delete: read and change the device's registry. Keys
// are written HIVE\PATH with HIVE one of HKCU, HKLM, HKCR or their long
// names. `set` writes values the way a program does (strings with their
// terminator) or, with --hex, any bytes under any type, so that tests can
// plant values a program must cope with.
#include <algorithm>
#include <cctype>
#include <cstring>
#include <iostream>

#include "Commands.h"
#include "device/NumberText.h"
#include "kernel/Unicode.h"
#include "registry/Registry.h"

namespace nimbrel::tool {
namespace {

using registry::RegistryValue;
using registry::Root;

// Turns command-line text into registry calls and registry values back into text or JSON. Parsing
// a command line fills an Arguments object, then a callback runs RunGet, RunSet, RunList or
// RunDelete, which split the key with ParseKeyName and hand the result code to Check. Writing goes
// through EncodeData or ParseHex to raw bytes, and reading goes through DataJson, which DataText
// and ValueJson build on. Bad input and registry errors both leave as a CommandError, so a command
// that returns normally has succeeded.
struct KeyName {
    Root root;
    std::u16string path;
};

struct TypeName {
    DWORD type;
    const char* name;
};

// ParseType and TypeText both search this table, so a type added here can be both typed and
// printed by name. Names must be in upper case, because ParseType compares them with upper-cased
// input.
constexpr TypeName TypeNames[] = {
    {REG_NONE, "REG_NONE"},
    {REG_SZ, "REG_SZ"},
    {REG_EXPAND_SZ, "REG_EXPAND_SZ"},
    {REG_BINARY, "REG_BINARY"},
    {REG_DWORD, "REG_DWORD"},
    {REG_DWORD_BIG_ENDIAN, "REG_DWORD_BIG_ENDIAN"},
    {REG_LINK, "REG_LINK"},
    {REG_MULTI_SZ, "REG_MULTI_SZ"},
    {REG_RESOURCE_LIST, "REG_RESOURCE_LIST"},
    {REG_QWORD, "REG_QWORD"},
};

std::string Upper(std::string text)
{
    // The cast to unsigned char is needed because toupper is undefined for negative values, which
    // bytes of UTF-8 text can be where char is signed.
    for (auto& c : text)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

KeyName ParseKeyName(const std::string& text)
{
    // The split is at the first backslash, so HKLM\Software\A gives the hive HKLM and the path
    // Software\A. Without a backslash the whole text is the hive and the path is empty, which
    // names the root itself.
    const auto separator = text.find('\\');
    const std::string hive = Upper(text.substr(0, separator));
    // npos needs its own case: npos + 1 wraps to 0, and the hive name would come back as the path.
    const std::string path = separator == std::string::npos ? std::string() : text.substr(separator + 1);
    if (hive == "HKCU" || hive == "HKEY_CURRENT_USER")
        return {Root::CurrentUser, kernel::FromUtf8(path)};
    if (hive == "HKLM" || hive == "HKEY_LOCAL_MACHINE")
        return {Root::LocalMachine, kernel::FromUtf8(path)};
    if (hive == "HKCR" || hive == "HKEY_CLASSES_ROOT")
        return {Root::ClassesRoot, kernel::FromUtf8(path)};
    throw CommandError("unknown hive '" + text.substr(0, separator) + "' (use HKCU or HKLM)");
}

DWORD ParseType(const std::string& text)
{
    const std::string upper = Upper(text);
    // Names are tried before numbers, in any letter case. A number serves for types that have no
    // name in the table.
    for (const auto& entry : TypeNames) {
        if (upper == entry.name)
            return entry.type;
    }
    unsigned long long number = 0;
    // The range is checked before the cast to 32 bits; otherwise 4294967296 would be cut to 0 and
    // taken for REG_NONE.
    if (device::ParseNumber(text, number) && number <= 0xFFFFFFFF)
        return static_cast<DWORD>(number);
    throw CommandError("unknown value type '" + text + "'");
}

// A type without a name in the table is printed as its decimal number, so values of unusual types
// can still be listed.
std::string TypeText(DWORD type)
{
    for (const auto& entry : TypeNames) {
        if (entry.type == type)
            return entry.name;
    }
    return std::to_string(type);
}

// Gathers the digits first and pairs them afterwards, so white space may stand anywhere: "01 ff"
// and "0 1f f" both give the bytes 1 and 255. Empty text gives no bytes.
std::vector<std::uint8_t> ParseHex(const std::string& text)
{
    std::string digits;
    for (char c : text) {
        if (std::isspace(static_cast<unsigned char>(c)))
            continue;
        if (!std::isxdigit(static_cast<unsigned char>(c)))
            throw CommandError("'" + text + "' is not hexadecimal");
        digits.push_back(c);
    }
    if (digits.size() % 2 != 0)
        throw CommandError("'" + text + "' has an odd number of hexadecimal digits");
    std::vector<std::uint8_t> bytes;
    // The checks above leave an even count of hexadecimal digits, so substr yields two digits at
    // every step and stoi has nothing to reject.
    for (std::size_t i = 0; i < digits.size(); i += 2)
        bytes.push_back(static_cast<std::uint8_t>(std::stoi(digits.substr(i, 2), nullptr, 16)));
    return bytes;
}

std::string HexText(const std::vector<std::uint8_t>& bytes)
{
    static constexpr char Digits[] = "0123456789abcdef";
    std::string text;
    // The high half of the byte comes first, so 0x0A becomes "0a". Leading zeros stay, which keeps
    // two digits per byte and lets ParseHex read the text back.
    for (auto byte : bytes) {
        text.push_back(Digits[byte >> 4]);
        text.push_back(Digits[byte & 0xF]);
    }
    return text;
}

// Appends the low byte of a unit before the high one, so 'A' (U+0041) becomes 41 00. No terminator
// is added; EncodeData appends it separately.
void AppendUtf16(std::vector<std::uint8_t>& bytes, std::u16string_view text)
{
    for (char16_t c : text) {
        bytes.push_back(static_cast<std::uint8_t>(c & 0xFF));
        bytes.push_back(static_cast<std::uint8_t>(c >> 8));
    }
}

// The UTF-16 units of a value's bytes; a trailing odd byte is left out.
std::u16string Utf16Of(const std::vector<std::uint8_t>& bytes)
{
    std::u16string text;
    // Comparing i + 1 with the size, rather than i with size - 1, keeps empty data from wrapping
    // the unsigned size.
    for (std::size_t i = 0; i + 1 < bytes.size(); i += 2)
        text.push_back(static_cast<char16_t>(bytes[i] | (bytes[i + 1] << 8)));
    return text;
}

// A string value's text: up to its first zero character.
std::string StringText(const std::vector<std::uint8_t>& bytes)
{
    std::u16string text = Utf16Of(bytes);
    // Data without a zero character is kept whole, as stored values need not be terminated.
    if (const auto end = text.find(u'\0'); end != std::u16string::npos)
        text.resize(end);
    return kernel::ToUtf8(text);
}

// The strings of a REG_MULTI_SZ, up to the empty string that ends them.
std::vector<std::string> MultiStringTexts(const std::vector<std::uint8_t>& bytes)
{
    const std::u16string units = Utf16Of(bytes);
    std::vector<std::string> texts;
    std::size_t start = 0;
    // With the units a, 0, b, 0, 0 the strings found start at 0 and 2; at 4 the end equals the
    // start, which is the closing empty string. Data that simply stops is accepted too.
    while (start < units.size()) {
        // find gives npos when the last string has no terminator; min turns that into the end of
        // the data, so the string is still returned.
        const auto end = std::min(units.find(u'\0', start), units.size());
        if (end == start)
            break;
        texts.push_back(kernel::ToUtf8(std::u16string_view(units).substr(start, end - start)));
        start = end + 1;
    }
    return texts;
}

std::uint64_t LittleEndian(const std::vector<std::uint8_t>& bytes)
{
    std::uint64_t value = 0;
    // Runs from the last byte to the first: 02 01 00 00 gives 0, 0, 1 and then 1 * 256 + 2 = 258.
    // Testing i before lowering it ends the loop at 0 and also copes with empty data. Callers pass
    // 4 or 8 bytes, which fit the result.
    for (std::size_t i = bytes.size(); i-- > 0;)
        value = (value << 8) | bytes[i];
    return value;
}

// The kind of JSON returned tells DataText how to print: a number, a string, or an array for
// REG_MULTI_SZ.
nlohmann::json DataJson(const RegistryValue& value)
{
    switch (value.type) {
    case REG_DWORD:
        // The stored size need not match the type, since --hex can put any bytes under REG_DWORD.
        // A number of the wrong size leaves the switch and is shown as hexadecimal.
        if (value.data.size() == 4)
            return LittleEndian(value.data);
        break;
    case REG_QWORD:
        if (value.data.size() == 8)
            return LittleEndian(value.data);
        break;
    case REG_SZ:
    case REG_EXPAND_SZ:
        return StringText(value.data);
    case REG_MULTI_SZ:
        return MultiStringTexts(value.data);
    default:
        break;
    }
    return HexText(value.data);
}

// Works from the JSON form so that both outputs decode a value by the same rules. The strings of a
// REG_MULTI_SZ are joined with newlines, the separator that SplitLines accepts.
std::string DataText(const RegistryValue& value)
{
    const nlohmann::json data = DataJson(value);
    if (data.is_string())
        return data.get<std::string>();
    if (data.is_number())
        return std::to_string(data.get<std::uint64_t>());
    std::string text;
    for (const auto& line : data)
        text += (text.empty() ? "" : "\n") + line.get<std::string>();
    return text;
}

// Size and hex describe the raw bytes beside the decoded data, so a missing terminator, or bytes
// after the first zero, remain visible.
nlohmann::json ValueJson(const RegistryValue& value)
{
    return {{"type", TypeText(value.type)}, {"data", DataJson(value)}, {"size", value.data.size()},
        {"hex", HexText(value.data)}};
}

// The strings of a REG_MULTI_SZ from --data: each one, split at newlines
// (a real one or the two characters \n).
std::vector<std::string> SplitLines(const std::vector<std::string>& data)
{
    std::vector<std::string> lines;
    for (const auto& item : data) {
        std::string current;
        for (std::size_t i = 0; i < item.size(); ++i) {
            // The check of i + 1 lets a backslash at the end of an item stand for itself, as does
            // one followed by another character.
            if (item[i] == '\n' || (item[i] == '\\' && i + 1 < item.size() && item[i + 1] == 'n')) {
                lines.push_back(current);
                current.clear();
                // Steps over the 'n' of a two-character \n; the loop's own increment passes the
                // backslash or the real newline.
                i += item[i] == '\\' ? 1 : 0;
                continue;
            }
            current.push_back(item[i]);
        }
        // The rest is added even when empty, so an empty item gives one empty string and "a" with
        // a newline after it gives "a" and "".
        lines.push_back(current);
    }
    return lines;
}

// Expects at least one item, since most cases read data.front(); RunSet calls it only when --data
// was given.
std::vector<std::uint8_t> EncodeData(DWORD type, const std::vector<std::string>& data)
{
    const bool multiple = data.size() > 1;
    // The other types use just the first item, so further ones would be dropped silently without
    // this error.
    if (multiple && type != REG_MULTI_SZ)
        throw CommandError("--data is given once, except for REG_MULTI_SZ");
    std::vector<std::uint8_t> bytes;
    switch (type) {
    case REG_SZ:
    case REG_EXPAND_SZ:
    case REG_LINK:
        AppendUtf16(bytes, kernel::FromUtf8(data.front()));
        AppendUtf16(bytes, std::u16string(1, u'\0'));
        return bytes;
    case REG_MULTI_SZ:
        // Each string gets its own terminator and the list one more: "a" and "b" become 61 00 00
        // 00 62 00 00 00 00 00, ten bytes.
        for (const auto& line : SplitLines(data)) {
            AppendUtf16(bytes, kernel::FromUtf8(line));
            AppendUtf16(bytes, std::u16string(1, u'\0'));
        }
        AppendUtf16(bytes, std::u16string(1, u'\0'));
        return bytes;
    case REG_DWORD:
    case REG_QWORD: {
        unsigned long long number = 0;
        const std::size_t size = type == REG_DWORD ? 4 : 8;
        // REG_DWORD needs the extra limit because the number is parsed into a wider type, and the
        // loop below would drop its upper bytes.
        if (!device::ParseNumber(data.front(), number) || (size == 4 && number > 0xFFFFFFFF))
            throw CommandError("'" + data.front() + "' is not a " + TypeText(type) + " number");
        // Writes the lowest byte first, the order LittleEndian reads: 258 as a REG_DWORD becomes
        // 02 01 00 00.
        for (std::size_t i = 0; i < size; ++i)
            bytes.push_back(static_cast<std::uint8_t>(number >> (8 * i)));
        return bytes;
    }
    default:
        return ParseHex(data.front());
    }
}

std::string ErrorText(LONG error)
{
    switch (error) {
    case ERROR_FILE_NOT_FOUND:
        return "not found";
    case ERROR_INVALID_PARAMETER:
        return "invalid name";
    case ERROR_ACCESS_DENIED:
        return "access denied (a root key cannot be deleted)";
    case ERROR_KEY_DELETED:
        return "the key was deleted";
    default:
        return "registry error " + std::to_string(error);
    }
}

// Wraps the registry calls of the commands. It throws on failure, so the code after it can rely on
// a filled result.
void Check(LONG error, const std::string& what)
{
    if (error != ERROR_SUCCESS)
        throw CommandError(what + ": " + ErrorText(error));
}

std::string ValueDescription(const std::string& key, const std::string& value)
{
    return key + " value '" + value + "'";
}

// One command's parsed options. CLI11 keeps references to these fields and writes to them during
// parsing, so the object must stay at its address until the callback has run.
struct Arguments {
    std::string key;
    std::string value;
    // Owned by the CLI11 command and set by AddValueArgument. It stays null for list, which takes
    // no VALUE, so HasValue must not be called there.
    CLI::Option* valueOption = nullptr;
    std::string type = "REG_SZ";
    std::vector<std::string> data;
    std::string hex;
    CLI::Option* dataOption = nullptr;
    CLI::Option* hexOption = nullptr;
    bool json = false;

    // Counts occurrences instead of testing the string, so that VALUE given as "" differs from
    // VALUE left out. RunDelete depends on this difference.
    bool HasValue() const { return valueOption->count() > 0; }
};

CLI::App* AddKeyCommand(CLI::App& parent, const char* name, const char* description, Arguments& arguments)
{
    auto* command = parent.add_subcommand(name, description);
    command->add_option("KEY", arguments.key, "HIVE\\PATH, HIVE one of HKCU, HKLM")->required();
    return command;
}

void AddValueArgument(CLI::App& command, Arguments& arguments, const char* description)
{
    arguments.valueOption = command.add_option("VALUE", arguments.value, description);
}

void RunGet(const Arguments& arguments)
{
    const KeyName key = ParseKeyName(arguments.key);
    RegistryValue value;
    // With VALUE left out the name is empty, which selects the key's default value.
    Check(registry::GetValue(key.root, key.path, kernel::FromUtf8(arguments.value), value),
        ValueDescription(arguments.key, arguments.value));
    if (arguments.json) {
        PrintJson(ValueJson(value));
        return;
    }
    std::cout << DataText(value) << '\n';
}

void RunSet(const Arguments& arguments)
{
    const KeyName key = ParseKeyName(arguments.key);
    const DWORD type = ParseType(arguments.type);
    const bool hasData = arguments.dataOption->count() > 0;
    const bool hasHex = arguments.hexOption->count() > 0;
    // The two flags are equal when both options or neither were given, so one test rejects both
    // mistakes before anything is written.
    if (hasData == hasHex)
        throw CommandError("give the value with either --data or --hex");
    // Bytes from --hex bypass EncodeData: nothing is terminated or checked against the type. For
    // example, --hex 4100 under the default REG_SZ stores two bytes, an 'A' without a terminator.
    const auto bytes = hasHex ? ParseHex(arguments.hex) : EncodeData(type, arguments.data);
    Check(registry::SetValue(key.root, key.path, kernel::FromUtf8(arguments.value), type, bytes),
        ValueDescription(arguments.key, arguments.value));
}

void RunList(const Arguments& arguments)
{
    const KeyName key = ParseKeyName(arguments.key);
    registry::KeyContents contents;
    Check(registry::ListKey(key.root, key.path, contents), arguments.key);
    if (arguments.json) {
        nlohmann::json subkeys = nlohmann::json::array();
        for (const auto& name : contents.subkeys)
            subkeys.push_back(kernel::ToUtf8(name));
        nlohmann::json values = nlohmann::json::array();
        for (const auto& entry : contents.values) {
            nlohmann::json value = ValueJson(entry.value);
            value["name"] = kernel::ToUtf8(entry.name);
            values.push_back(std::move(value));
        }
        PrintJson({{"subkeys", std::move(subkeys)}, {"values", std::move(values)}});
        return;
    }
    // The backslash after a subkey's name tells it apart from the values in the same output.
    for (const auto& name : contents.subkeys)
        std::cout << kernel::ToUtf8(name) << "\\\n";
    for (const auto& entry : contents.values) {
        // The default value has an empty name. The text output shows a label for it, while the
        // JSON keeps the empty string.
        const std::string name = entry.name.empty() ? "(default)" : kernel::ToUtf8(entry.name);
        std::cout << name << " (" << TypeText(entry.value.type) << ") = " << DataText(entry.value) << '\n';
    }
}

void RunDelete(const Arguments& arguments)
{
    const KeyName key = ParseKeyName(arguments.key);
    // Must look at whether VALUE was given, not at whether it is empty: "" deletes the default
    // value, while leaving it out deletes the key itself.
    if (arguments.HasValue()) {
        Check(registry::DeleteValue(key.root, key.path, kernel::FromUtf8(arguments.value)),
            ValueDescription(arguments.key, arguments.value));
        return;
    }
    Check(registry::DeleteKey(key.root, key.path), arguments.key);
}

}  // namespace

// The Arguments objects are shared pointers captured by the callbacks, because parsing and the
// callbacks run after this function has returned.
void AddRegistryCommands(CLI::App& app)
{
    auto* registryCommand = app.add_subcommand("registry", "read and change the registry");
    // Exactly one subcommand is required, so registry alone is reported as a usage error.
    registryCommand->require_subcommand(1);

    auto get = std::make_shared<Arguments>();
    auto* getCommand = AddKeyCommand(*registryCommand, "get", "print one value", *get);
    AddValueArgument(*getCommand, *get, "the value's name (default: the key's default value)");
    getCommand->add_flag("--json", get->json, "print {\"type\", \"data\"} as JSON");
    getCommand->callback([get] { RunGet(*get); });

    auto set = std::make_shared<Arguments>();
    auto* setCommand = AddKeyCommand(*registryCommand, "set", "write one value, creating the key", *set);
    AddValueArgument(*setCommand, *set, "the value's name (default: the key's default value)");
    setCommand->add_option("--type", set->type,
        "REG_SZ (default), REG_EXPAND_SZ, REG_MULTI_SZ, REG_DWORD, REG_QWORD, REG_BINARY, REG_NONE or a number");
    // An option bound to a vector would otherwise take the following words as further data,
    // including KEY and VALUE. With extra arguments off, each --data takes one word and can be
    // repeated.
    set->dataOption = setCommand->add_option("--data", set->data,
        "the data: text, a number, hexadecimal bytes for REG_BINARY; REG_MULTI_SZ takes one string per --data "
        "or strings separated by newlines")
                          ->allow_extra_args(false);
    set->hexOption = setCommand->add_option("--hex", set->hex, "the exact bytes to store, in hexadecimal, under any type");
    setCommand->callback([set] { RunSet(*set); });

    auto list = std::make_shared<Arguments>();
    auto* listCommand = AddKeyCommand(*registryCommand, "list", "print the subkeys and values of a key", *list);
    listCommand->add_flag("--json", list->json, "print {\"subkeys\", \"values\"} as JSON");
    listCommand->callback([list] { RunList(*list); });

    auto remove = std::make_shared<Arguments>();
    auto* deleteCommand = AddKeyCommand(*registryCommand, "delete", "delete a value, or a key with its subkeys", *remove);
    AddValueArgument(*deleteCommand, *remove, "the value to delete (\"\" for the default value); without it the key goes");
    deleteCommand->callback([remove] { RunDelete(*remove); });
}

}  // namespace nimbrel::tool
