/*
 * Builds the JSON description of the process's windows, soft keys and open menu. One snapshot
 * feeds both the window list and the soft keys, so these two agree on which window is in front;
 * drawn texts, control descriptions and the menu are queried separately and may be slightly newer.
 * The window part recurses through the children, and values that do not apply are written as null
 * or an empty array so that readers find the same keys.
 */
#include "automation/WindowTree.h"

#include "controls/ControlState.h"
#include "kernel/Unicode.h"
#include "user/DrawnTexts.h"
#include "user/PopupMenuState.h"
#include "user/SoftKeys.h"
#include "user/WindowEnumeration.h"

namespace nimbrel::automation {
namespace {

using nlohmann::json;

std::string Utf8(const std::u16string& text)
{
    return kernel::ToUtf8(text);
}

std::uint64_t HandleValue(HWND hwnd)
{
    return static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(hwnd));
}

// Menu and soft-key texts as the screen shows them: '&' marks the mnemonic
// and is not shown, "&&" shows one '&'.
std::string Shown(const std::u16string& text)
{
    // "&Save && exit" becomes "Save & exit": a marker is skipped and the character after it is
    // copied, even when that is another '&'. A lone '&' at the very end has nothing to mark and is
    // kept.
    std::u16string shown;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == u'&' && i + 1 < text.size())
            ++i;
        shown += text[i];
    }
    return Utf8(shown);
}

json ItemsOf(const controls::ControlDescription& description)
{
    // Starts as an array, so a control without items gives [] and not null.
    json items = json::array();
    for (const auto& item : description.items)
        items.push_back({{"text", Utf8(item.text)}, {"selected", item.selected}});
    return items;
}

json WindowJson(const user::WindowSnapshot& window, bool askControls)
{
    controls::ControlDescription description;
    // The order matters: with askControls false the control is never queried, which could block on
    // a busy thread, and the description keeps its defaults.
    const bool isControl = askControls && controls::DescribeControl(window.hwnd, description);
    json drawn = json::array();
    for (const auto& text : user::DrawnTexts(window.hwnd))
        drawn.push_back(Utf8(text.text));
    json children = json::array();
    for (const auto& child : window.children)
        children.push_back(WindowJson(child, askControls));

    // A null "checked" means that the window has no check state, is not a known control or was not
    // asked. The document's "busy" entry tells the last case apart.
    json out = {
        {"hwnd", HandleValue(window.hwnd)},
        {"class", Utf8(window.className)},
        {"id", window.id},
        {"template", window.templateId ? json(window.templateId) : json(nullptr)},
        {"text", Utf8(window.text)},
        {"rect", {window.rect.left, window.rect.top, window.rect.right, window.rect.bottom}},
        {"visible", window.visible},
        {"enabled", window.enabled},
        {"focused", window.focused},
        {"foreground", window.foreground},
        {"owner", window.owner ? json(HandleValue(window.owner)) : json(nullptr)},
        {"checked", isControl && description.checked ? json(*description.checked) : json(nullptr)},
        {"items", isControl ? ItemsOf(description) : json::array()},
        {"drawn", std::move(drawn)},
        {"children", std::move(children)},
    };
    // Present only for a window that was described as a control.
    if (isControl)
        out["kind"] = description.kind;
    return out;
}

// A key sends a command (its id), opens a pop-up menu, or is handled by its
// window itself (a platform dialog's keys): neither.
json SoftKeyJson(const display::SoftKey& key, const std::optional<UINT>& command, bool popup)
{
    return {{"label", Shown(key.label)}, {"enabled", key.enabled}, {"id", command ? json(*command) : json(nullptr)},
        {"popup", popup}};
}

// Gives the left key, then the right one, or an empty array when no window is in front or that
// window has no soft keys.
json SoftKeysJson(const std::vector<user::WindowSnapshot>& windows)
{
    for (const auto& window : windows) {
        if (!window.foreground)
            continue;
        const auto keys = user::GetSoftKeys(window.hwnd);
        if (!keys)
            return json::array();
        // Two objects in braces become a JSON array; pairs that begin with a string, as in
        // SoftKeyJson, become an object.
        return {SoftKeyJson(keys->left, keys->leftCommand, keys->leftPopup),
            SoftKeyJson(keys->right, keys->rightCommand, keys->rightPopup)};
    }
    return json::array();
}

// The innermost open pop-up menu: the one the keys act on.
json MenuJson()
{
    const auto menus = user::OpenPopupMenus();
    if (menus.empty())
        return nullptr;
    const auto& menu = menus.back();
    json items = json::array();
    // The index counts separators too, because menu.selected does: with Open, a separator and
    // Exit, a selection of 2 marks Exit although it is the second item written.
    for (std::size_t i = 0; i < menu.items.size(); ++i) {
        const auto& item = menu.items[i];
        if (item.separator)
            continue;
        items.push_back({
            {"id", item.popup ? json(nullptr) : json(item.id)},
            {"text", Shown(item.text)},
            {"enabled", item.enabled},
            {"checked", item.checked},
            {"selected", static_cast<int>(i) == menu.selected},
        });
    }
    return {{"items", std::move(items)}};
}

}  // namespace

json WindowTreeDocument(bool askControls)
{
    const auto windows = user::SnapshotWindows();
    json list = json::array();
    for (const auto& window : windows)
        list.push_back(WindowJson(window, askControls));
    json document = {
        {"pid", GetCurrentProcessId()},
        {"windows", std::move(list)},
        {"softkeys", SoftKeysJson(windows)},
        {"menu", MenuJson()},
    };
    // The entry is left out, not false, when the controls were asked.
    if (!askControls)
        document["busy"] = true;
    return document;
}

}  // namespace nimbrel::automation
