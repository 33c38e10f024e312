// The standard DLGTEMPLATE layout: a header, the menu, class and title, the
// font when DS_SETFONT is set, then the items, each at a DWORD boundary.
#include "resources/Templates.h"

#include "resources/ByteReader.h"

namespace nimbrel::resources {

namespace {

constexpr DWORD kSetFont = 0x40;  // DS_SETFONT

// A menu, class or title field: 0x0000 for none, 0xFFFF and a number, or a
// zero-terminated text.
NameOrId ReadNameOrId(ByteReader& reader)
{
    NameOrId value;
    const WORD first = reader.Word();
    if (!reader.Ok() || first == 0)
        return value;
    if (first == 0xFFFF) {
        value.id = reader.Word();
        return value;
    }
    value.name.push_back(static_cast<char16_t>(first));
    value.name += reader.Text();
    return value;
}

bool ReadItem(ByteReader& reader, DialogItem& item)
{
    reader.Align(4);
    item.style = reader.Dword();
    item.exStyle = reader.Dword();
    item.x = reader.Short();
    item.y = reader.Short();
    item.cx = reader.Short();
    item.cy = reader.Short();
    item.id = reader.Word();
    item.windowClass = ReadNameOrId(reader);
    item.title = ReadNameOrId(reader);
    // The creation data's first word is its size in bytes, that word included.
    const WORD dataSize = reader.Word();
    if (!reader.Ok())
        return false;
    if (dataSize == 0)
        return true;
    if (dataSize < 2 || reader.Remaining() < dataSize - 2u)
        return false;
    item.creationData.assign(reader.Here(), reader.Here() + (dataSize - 2));
    reader.Skip(dataSize - 2);
    return reader.Ok();
}

}  // namespace

std::optional<DialogTemplate> ParseDialogTemplate(const void* data, std::size_t size)
{
    if (!data)
        return std::nullopt;
    ByteReader reader(data, size);
    DialogTemplate dialog;
    dialog.style = reader.Dword();
    // The extended layout starts with version 1 and the signature 0xFFFF.
    if (reader.Ok() && dialog.style == 0xFFFF0001u)
        return std::nullopt;
    dialog.exStyle = reader.Dword();
    const WORD count = reader.Word();
    dialog.x = reader.Short();
    dialog.y = reader.Short();
    dialog.cx = reader.Short();
    dialog.cy = reader.Short();
    dialog.menu = ReadNameOrId(reader);
    dialog.windowClass = ReadNameOrId(reader);
    dialog.caption = reader.Text();
    if (dialog.style & kSetFont) {
        dialog.pointSize = reader.Word();
        dialog.faceName = reader.Text();
    }
    if (!reader.Ok())
        return std::nullopt;
    // Each item takes at least 24 bytes, so a count that cannot fit is refused
    // before anything is reserved for it.
    if (count > reader.Remaining() / 24 + 1)
        return std::nullopt;
    dialog.items.reserve(count);
    for (WORD i = 0; i < count; ++i) {
        DialogItem item;
        if (!ReadItem(reader, item))
            return std::nullopt;
        dialog.items.push_back(std::move(item));
    }
    return dialog;
}

}  // namespace nimbrel::resources
