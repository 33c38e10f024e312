#include "resources/StringResource.h"

namespace nimbrel::resources {

std::optional<std::u16string_view> StoredString(const ResourceFile& file, std::uint32_t id)
{
    if (id == 0 || id > 0xFFFF)
        return std::nullopt;
    const auto index = file.Find(ResourceKey::Number(kTypeString), ResourceKey::Number(static_cast<std::uint16_t>(id)));
    if (!index)
        return std::nullopt;
    const auto data = file.Entry(*index).data;
    if (data.size() < 2 || data.size() % 2 != 0)
        return std::nullopt;
    // Data blocks start at 4-byte boundaries of a 4-byte aligned file, so the
    // bytes can be read as UTF-16 units in place.
    const auto* text = reinterpret_cast<const char16_t*>(data.data());
    const std::size_t units = data.size() / 2;
    // The text ends at its first zero: a pointer to it is read that far.
    std::size_t length = 0;
    while (length < units && text[length] != 0)
        ++length;
    if (length == units)
        return std::nullopt;
    return std::u16string_view(text, length);
}

}  // namespace nimbrel::resources
