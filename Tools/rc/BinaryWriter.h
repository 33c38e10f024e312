// Little-endian output for the platform's binary resource layouts.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace nimbrel::rc {

// A byte buffer that grows at its end. Dword, Short and Text go through Word, which alone settles
// the byte order.
class BinaryWriter {
public:
    void Word(std::uint16_t value)
    {
        // Low byte first: 0x1234 becomes 34 12.
        bytes_.push_back(static_cast<std::uint8_t>(value));
        bytes_.push_back(static_cast<std::uint8_t>(value >> 8));
    }
    void Dword(std::uint32_t value)
    {
        Word(static_cast<std::uint16_t>(value));
        Word(static_cast<std::uint16_t>(value >> 16));
    }
    void Short(std::int16_t value) { Word(static_cast<std::uint16_t>(value)); }
    // A text and its zero terminator.
    void Text(const std::u16string& text)
    {
        for (char16_t c : text)
            Word(c);
        Word(0);
    }
    // Pads with zeros, counted from the start of the buffer: at size 26, Align(4) adds two. The
    // alignment must not be 0.
    void Align(std::size_t alignment)
    {
        while (bytes_.size() % alignment != 0)
            bytes_.push_back(0);
    }
    void Bytes(const std::vector<std::uint8_t>& bytes) { bytes_.insert(bytes_.end(), bytes.begin(), bytes.end()); }

    std::size_t Size() const { return bytes_.size(); }
    // Moves the buffer out, so this is meant as the last call on a writer.
    std::vector<std::uint8_t> Take() { return std::move(bytes_); }

private:
    std::vector<std::uint8_t> bytes_;
};

}  // namespace nimbrel::rc
