// Reads little-endian fields from a block of bytes without ever leaving it:
// every read checks the remaining length first, and a failed read leaves the
// reader failed so that a parser can check once at the end of a step.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace nimbrel::resources {

class ByteReader {
public:
    ByteReader(const void* data, std::size_t size) : data_(static_cast<const std::uint8_t*>(data)), size_(size) {}

    bool Ok() const { return ok_; }
    std::size_t Offset() const { return offset_; }
    std::size_t Remaining() const { return ok_ ? size_ - offset_ : 0; }

    std::uint8_t Byte()
    {
        if (!Need(1))
            return 0;
        return data_[offset_++];
    }

    std::uint16_t Word()
    {
        if (!Need(2))
            return 0;
        const auto value = static_cast<std::uint16_t>(data_[offset_] | (data_[offset_ + 1] << 8));
        offset_ += 2;
        return value;
    }

    std::uint32_t Dword()
    {
        const std::uint32_t low = Word();
        const std::uint32_t high = Word();
        return low | (high << 16);
    }

    std::int16_t Short() { return static_cast<std::int16_t>(Word()); }

    // A zero-terminated UTF-16 text; the terminator is consumed.
    std::u16string Text()
    {
        std::u16string text;
        while (ok_) {
            const char16_t c = static_cast<char16_t>(Word());
            if (!ok_ || c == 0)
                break;
            text.push_back(c);
        }
        return text;
    }

    void Skip(std::size_t count)
    {
        if (Need(count))
            offset_ += count;
    }

    // Moves to the next multiple of `alignment` from the start of the block.
    void Align(std::size_t alignment)
    {
        const std::size_t padding = (alignment - offset_ % alignment) % alignment;
        Skip(padding);
    }

    const std::uint8_t* Here() const { return data_ + offset_; }

private:
    bool Need(std::size_t count)
    {
        if (!ok_ || size_ - offset_ < count) {
            ok_ = false;
            return false;
        }
        return true;
    }

    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t offset_ = 0;
    bool ok_ = true;
};

}  // namespace nimbrel::resources
