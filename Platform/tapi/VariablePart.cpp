/*
 * Places texts behind the fixed part of a telephony structure in two passes. AddText only queues a
 * copy of the text and the addresses of its size and offset fields; Finish adds up the space and
 * then copies all texts or none. The structure must therefore stay in place until Finish has run.
 */
#include "tapi/VariablePart.h"

#include <cstddef>
#include <cstring>

namespace nimbrel::tapi {
namespace {

struct Header {
    DWORD dwTotalSize;
    DWORD dwNeededSize;
    DWORD dwUsedSize;
};

}  // namespace

VariablePart::VariablePart(void* structure, DWORD fixedSize)
    : base_(static_cast<BYTE*>(structure)), fixedSize_(fixedSize)
{
}

void VariablePart::AddText(std::u16string_view text, DWORD& sizeField, DWORD& offsetField)
{
    sizeField = 0;
    offsetField = 0;
    if (text.empty())
        return;
    texts_.push_back(Pending{std::u16string(text), &sizeField, &offsetField});
}

DWORD VariablePart::TextBytes(std::u16string_view text)
{
    // Counts the terminating null: three characters take (3 + 1) * 2 = 8 bytes.
    return text.empty() ? 0 : static_cast<DWORD>((text.size() + 1) * sizeof(char16_t));
}

void VariablePart::ReportNeeded(void* structure, DWORD needed)
{
    auto* header = static_cast<Header*>(structure);
    // A total of 4 covers dwTotalSize alone, so dwNeededSize is written only from 8 bytes up.
    if (header->dwTotalSize >= offsetof(Header, dwNeededSize) + sizeof(DWORD))
        header->dwNeededSize = needed;
}

void VariablePart::Finish()
{
    std::size_t needed = fixedSize_;
    for (const auto& pending : texts_)
        needed += TextBytes(pending.text);

    auto* header = reinterpret_cast<Header*>(base_);
    header->dwNeededSize = static_cast<DWORD>(needed);
    if (needed > header->dwTotalSize) {
        header->dwUsedSize = fixedSize_;
        return;
    }
    DWORD offset = fixedSize_;
    for (const auto& pending : texts_) {
        const DWORD size = TextBytes(pending.text);
        std::memcpy(base_ + offset, pending.text.c_str(), size);
        *pending.sizeField = size;
        *pending.offsetField = offset;
        offset += size;
    }
    header->dwUsedSize = offset;
}

}  // namespace nimbrel::tapi
