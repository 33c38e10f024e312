// The standard menu template: a header (version 0, offset of the items), then
// the items of each level in order, the last of a level flagged MF_END. A
// popup's text is followed directly by its own level.
#include "resources/Templates.h"

#include "resources/ByteReader.h"

namespace nimbrel::resources {

namespace {

constexpr WORD kPopup = 0x0010;      // MF_POPUP
constexpr WORD kEnd = 0x0080;        // MF_END
constexpr WORD kSeparator = 0x0800;  // MF_SEPARATOR
// Deeper nesting than any menu needs is refused rather than followed, so a
// crafted template cannot exhaust the stack.
constexpr int kMaxDepth = 16;

bool ReadLevel(ByteReader& reader, std::vector<MenuItem>& items, int depth)
{
    if (depth > kMaxDepth)
        return false;
    for (;;) {
        MenuItem item;
        const WORD flags = reader.Word();
        if (!(flags & kPopup))
            item.id = reader.Word();
        item.text = reader.Text();
        if (!reader.Ok())
            return false;
        item.flags = static_cast<WORD>(flags & ~kEnd);
        if (flags & kPopup) {
            if (!ReadLevel(reader, item.children, depth + 1))
                return false;
        } else if (item.id == 0 && item.text.empty()) {
            // The compiler's form of MENUITEM SEPARATOR.
            item.flags |= kSeparator;
        }
        items.push_back(std::move(item));
        if (flags & kEnd)
            return true;
    }
}

}  // namespace

std::optional<std::vector<MenuItem>> ParseMenuTemplate(const void* data, std::size_t size)
{
    if (!data)
        return std::nullopt;
    ByteReader reader(data, size);
    const WORD version = reader.Word();
    const WORD headerExtra = reader.Word();
    if (!reader.Ok() || version != 0)
        return std::nullopt;
    reader.Skip(headerExtra);
    std::vector<MenuItem> items;
    if (!ReadLevel(reader, items, 1))
        return std::nullopt;
    return items;
}

}  // namespace nimbrel::resources
