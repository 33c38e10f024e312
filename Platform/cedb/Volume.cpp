/*
 * Finds a volume's database by object id or, when the id is zero, by case-folded name, and ends a
 * mount, clearing the mounted flag before Finish can fail.
 */
#include "cedb/Volume.h"

#include "kernel/Unicode.h"

namespace nimbrel::cedb {

std::optional<std::size_t> Volume::FindDatabase(CEOID oid, std::u16string_view name) const
{
    const std::u16string folded = oid ? std::u16string() : kernel::FoldCase(name);
    for (std::size_t i = 0; i < DatabaseCount(); ++i) {
        const DatabaseDefinition& definition = Definition(i);
        if (oid ? definition.oid == oid : kernel::FoldCase(definition.name) == folded)
            return i;
    }
    return std::nullopt;
}

DWORD Volume::Unmount()
{
    mounted_ = false;
    return Finish();
}

}  // namespace nimbrel::cedb
