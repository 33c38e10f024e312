// A 32-byte key that is wiped when it goes away. Keys are never copied: they
// are derived or made into one of these and moved at most.
#pragma once

#include <array>
#include <cstdint>

#include <sodium.h>

namespace nimbrel::cedb {

class SecretKey {
public:
    static constexpr std::size_t Bytes = 32;

    SecretKey() = default;
    ~SecretKey() { Wipe(); }
    SecretKey(const SecretKey&) = delete;
    SecretKey& operator=(const SecretKey&) = delete;

    // A fresh random key.
    static void Random(SecretKey& key) { randombytes_buf(key.bytes_.data(), Bytes); }

    std::uint8_t* Data() { return bytes_.data(); }
    const std::uint8_t* Data() const { return bytes_.data(); }
    void Wipe() { sodium_memzero(bytes_.data(), Bytes); }

private:
    std::array<std::uint8_t, Bytes> bytes_{};
};

// Holds a value with key material (a stream state, a password copy) and
// wipes it when it goes away.
template <typename T>
class Wiped {
public:
    Wiped() : value_{} {}
    ~Wiped() { sodium_memzero(&value_, sizeof(T)); }
    Wiped(const Wiped& other) : value_(other.value_) {}
    Wiped& operator=(const Wiped& other)
    {
        value_ = other.value_;
        return *this;
    }

    T& operator*() { return value_; }
    const T& operator*() const { return value_; }
    T* operator->() { return &value_; }
    const T* operator->() const { return &value_; }

private:
    T value_;
};

}  // namespace nimbrel::cedb
