/*
 * Writes numbers and texts to a byte vector with the lowest byte first and reads them back from a
 * span. The writer only appends to the caller's vector; the reader moves a position forward after
 * a length check. A failed number or Bytes read leaves both the position and the output untouched.
 */
#include "cedb/ByteCodec.h"

namespace nimbrel::cedb {
namespace {

template <typename T>
void Append(std::vector<std::uint8_t>& out, T value)
{
    // Shifting by 0, 8 and so on stores 0x1234 as 34 12 on a host of either byte order.
    for (std::size_t i = 0; i < sizeof(T); ++i)
        out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

}  // namespace

void ByteWriter::U16(std::uint16_t value)
{
    Append(out_, value);
}

void ByteWriter::U32(std::uint32_t value)
{
    Append(out_, value);
}

void ByteWriter::U64(std::uint64_t value)
{
    Append(out_, value);
}

void ByteWriter::Bytes(std::span<const std::uint8_t> bytes)
{
    out_.insert(out_.end(), bytes.begin(), bytes.end());
}

void ByteWriter::Text(std::u16string_view text)
{
    // The count is in units, not bytes: "Hi" is written as 02 00 00 00 48 00 69 00.
    U32(static_cast<std::uint32_t>(text.size()));
    for (char16_t unit : text)
        U16(static_cast<std::uint16_t>(unit));
}

bool ByteReader::U8(std::uint8_t& value)
{
    if (Remaining() < 1)
        return false;
    value = bytes_[position_++];
    return true;
}

bool ByteReader::U16(std::uint16_t& value)
{
    if (Remaining() < 2)
        return false;
    value = static_cast<std::uint16_t>(bytes_[position_] | (bytes_[position_ + 1] << 8));
    position_ += 2;
    return true;
}

bool ByteReader::U32(std::uint32_t& value)
{
    if (Remaining() < 4)
        return false;
    value = 0;
    // The byte is widened before the shift; as a plain int, a high byte shifted by 24 could reach
    // the sign bit.
    for (std::size_t i = 0; i < 4; ++i)
        value |= static_cast<std::uint32_t>(bytes_[position_ + i]) << (8 * i);
    position_ += 4;
    return true;
}

bool ByteReader::U64(std::uint64_t& value)
{
    if (Remaining() < 8)
        return false;
    value = 0;
    for (std::size_t i = 0; i < 8; ++i)
        value |= static_cast<std::uint64_t>(bytes_[position_ + i]) << (8 * i);
    position_ += 8;
    return true;
}

bool ByteReader::Bytes(std::size_t count, std::span<const std::uint8_t>& bytes)
{
    // Comparing with what is left avoids position_ + count, which could overflow for a huge count.
    if (Remaining() < count)
        return false;
    // The span points into the reader's input, which must outlive it.
    bytes = bytes_.subspan(position_, count);
    position_ += count;
    return true;
}

bool ByteReader::Text(std::u16string& text)
{
    std::uint32_t count = 0;
    // Halving what is left avoids an overflow in doubling the count: 9 bytes left allow 4 units.
    // The check comes before the resize, so a false count allocates nothing, and the reads in the
    // loop cannot fail. The position stays behind the count when the check fails.
    if (!U32(count) || Remaining() / 2 < count)
        return false;
    text.resize(count);
    for (auto& unit : text) {
        std::uint16_t value = 0;
        U16(value);
        unit = static_cast<char16_t>(value);
    }
    return true;
}

}  // namespace nimbrel::cedb
