/*
 * Parses a key name into a stroke: the text prefix is tried first, then a single digit, then the
 * fixed table. A stroke carries either a virtual key, or text with the key left at 0, and the
 * caller chooses how to send it by that 0.
 */
#include "automation/KeyNames.h"

#include <array>
#include <utility>

#include "kernel/Unicode.h"

namespace nimbrel::automation {
namespace {

constexpr std::string_view kTextPrefix = "text:";

struct NamedKey {
    std::string_view name;
    UINT virtualKey;
};

constexpr std::array kNamedKeys{
    NamedKey{"Soft1", VK_TSOFT1},
    NamedKey{"Soft2", VK_TSOFT2},
    NamedKey{"Back", VK_TBACK},
    NamedKey{"Action", VK_TACTION},
    NamedKey{"Up", VK_TUP},
    NamedKey{"Down", VK_TDOWN},
    NamedKey{"Left", VK_TLEFT},
    NamedKey{"Right", VK_TRIGHT},
    NamedKey{"Home", VK_THOME},
    NamedKey{"Talk", VK_TTALK},
    NamedKey{"End", VK_TEND},
    NamedKey{"*", VK_TSTAR},
    NamedKey{"#", VK_TPOUND},
};

// Folds only A to Z, so the result does not depend on a locale.
bool SameName(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
        if (lower(a[i]) != lower(b[i]))
            return false;
    }
    return true;
}

// The UTF-8 text must come back unchanged from a round trip, or it was not
// valid UTF-8.
std::optional<std::u16string> DecodeText(std::string_view utf8)
{
    std::u16string text = kernel::FromUtf8(utf8);
    if (kernel::ToUtf8(text) != utf8)
        return std::nullopt;
    return text;
}

}  // namespace

std::optional<KeyStroke> ParseKeyName(std::string_view name)
{
    // The prefix matches in either case while the text after it keeps its own: TEXT:Ab types Ab.
    if (name.size() >= kTextPrefix.size() && SameName(name.substr(0, kTextPrefix.size()), kTextPrefix)) {
        auto text = DecodeText(name.substr(kTextPrefix.size()));
        if (!text)
            return std::nullopt;
        return KeyStroke{0, std::move(*text)};
    }
    // A digit's virtual-key code is its character code, so 5 becomes 0x35 without a table entry.
    if (name.size() == 1 && name[0] >= '0' && name[0] <= '9')
        return KeyStroke{static_cast<UINT>(name[0]), {}};
    for (const auto& key : kNamedKeys) {
        if (SameName(key.name, name))
            return KeyStroke{key.virtualKey, {}};
    }
    return std::nullopt;
}

const char* KeyNameList()
{
    // Written by hand beside kNamedKeys: a key added there must be added here too.
    return "Soft1, Soft2, Back, Action, Up, Down, Left, Right, Home, Talk, End, 0-9, *, #, text:...";
}

}  // namespace nimbrel::automation
