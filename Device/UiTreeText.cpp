/*
 * Renders the parsed tree document as text in one pass, in a fixed order. UiTreeText prints the
 * process line, lets WindowLines recurse through the windows, then adds the soft keys and the
 * menu. Fields read with [] on the const document must be present, with null or an empty list for
 * nothing, while those read with value or Flag may be missing.
 */
#include "UiTreeText.h"

#include <sstream>

namespace nimbrel::tool {
namespace {

using nlohmann::json;

// dump adds the quotes and escapes, so a line break in a window's text does not break the output
// line. Anything but a string prints as an empty pair of quotes.
std::string Quoted(const json& text)
{
    return json(text.is_string() ? text.get<std::string>() : std::string()).dump();
}

std::string Hex(const json& value)
{
    // std::hex stays set on a stream, so a separate one keeps later numbers decimal. 65552 gives
    // 0x10010.
    std::ostringstream out;
    out << "0x" << std::hex << value.get<std::uint64_t>();
    return out.str();
}

// A missing or non-boolean field counts as false, so a window without "visible" prints as hidden.
bool Flag(const json& window, const char* name)
{
    const auto it = window.find(name);
    return it != window.end() && it->is_boolean() && it->get<bool>();
}

void WindowLines(std::ostringstream& out, const json& window, int depth)
{
    // Two spaces per level: a window at depth 2 starts after four.
    out << std::string(std::size_t(depth) * 2, ' ') << window.value("class", "") << ' ' << Hex(window["hwnd"]);
    if (window.value("id", 0) != 0)
        out << " id " << window["id"].get<int>();
    if (window["template"].is_number())
        out << " template " << window["template"].get<int>();
    out << ' ' << Quoted(window["text"]);
    const auto& rect = window["rect"];
    out << " [" << rect[0] << ',' << rect[1] << ',' << rect[2] << ',' << rect[3] << ']';
    if (!Flag(window, "visible"))
        out << " hidden";
    if (!Flag(window, "enabled"))
        out << " disabled";
    if (Flag(window, "focused"))
        out << " focused";
    if (Flag(window, "foreground"))
        out << " foreground";
    // Only a boolean prints, so a window with null here shows neither word.
    if (window["checked"].is_boolean())
        out << (window["checked"].get<bool>() ? " checked" : " unchecked");
    if (!window["items"].empty()) {
        out << " items:";
        const char* separator = " ";
        for (const auto& item : window["items"]) {
            out << separator << (item.value("selected", false) ? "*" : "") << Quoted(item["text"]);
            separator = ", ";
        }
    }
    if (!window["drawn"].empty()) {
        out << " drawn:";
        const char* separator = " ";
        for (const auto& text : window["drawn"]) {
            out << separator << Quoted(text);
            separator = ", ";
        }
    }
    out << '\n';
    for (const auto& child : window["children"])
        WindowLines(out, child, depth + 1);
}

std::string SoftKeyText(const json& key)
{
    std::string text = Quoted(key["label"]);
    // A numeric id wins over the pop-up mark; a key with neither shows only its label.
    if (key["id"].is_number())
        text += " (" + std::to_string(key["id"].get<int>()) + ")";
    else if (key.value("popup", false))
        text += " (pop-up)";
    if (!key.value("enabled", true))
        text += " disabled";
    return text;
}

}  // namespace

std::string UiTreeText(const json& document)
{
    std::ostringstream out;
    out << "process " << document.value("pid", 0);
    if (document.value("busy", false))
        out << " (busy: the controls' states are not shown)";
    out << '\n';
    for (const auto& window : document["windows"])
        WindowLines(out, window, 0);
    const auto& keys = document["softkeys"];
    out << "soft keys:";
    if (keys.empty())
        out << " none";
    const char* separator = " ";
    for (const auto& key : keys) {
        out << separator << SoftKeyText(key);
        separator = " | ";
    }
    out << '\n';
    const auto& menu = document["menu"];
    out << "menu:";
    if (menu.is_null())
        out << " none";
    out << '\n';
    if (!menu.is_null()) {
        // An item without a numeric id is shown as a pop-up. The mark and the blanks are equally
        // wide, which keeps the texts in one column.
        for (const auto& item : menu["items"]) {
            out << "  " << (item.value("selected", false) ? "> " : "  ") << Quoted(item["text"]);
            out << (item["id"].is_number() ? " (" + std::to_string(item["id"].get<int>()) + ")" : " (pop-up)");
            if (!item.value("enabled", true))
                out << " disabled";
            if (item.value("checked", false))
                out << " checked";
            out << '\n';
        }
    }
    return out.str();
}

}  // namespace nimbrel::tool
