// The accelerator table resource: 8-byte entries (flags, key, command, a
// padding word), the last with 0x80 in its flags.
#include "resources/Templates.h"

#include "resources/ByteReader.h"

namespace nimbrel::resources {

namespace {
constexpr WORD kLastEntry = 0x80;
constexpr std::size_t kEntrySize = 8;
}  // namespace

std::optional<std::vector<Accelerator>> ParseAcceleratorTable(const void* data, std::size_t size)
{
    if (!data)
        return std::nullopt;
    ByteReader reader(data, size);
    std::vector<Accelerator> table;
    while (reader.Remaining() >= kEntrySize) {
        const WORD flags = reader.Word();
        Accelerator accelerator;
        accelerator.virt = static_cast<BYTE>(flags & 0x7F);
        accelerator.key = reader.Word();
        accelerator.cmd = reader.Word();
        reader.Word();
        table.push_back(accelerator);
        if (flags & kLastEntry)
            return table;
    }
    return std::nullopt;
}

}  // namespace nimbrel::resources
