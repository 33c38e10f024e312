// One counted reference on a COM-style interface (COM, the messaging API,
// the contacts application), owned by exactly one holder and released with
// it or when the holder takes another.
#pragma once

#include <utility>

#include "unknwn.h"

template <typename T>
class InterfaceRef {
public:
    InterfaceRef() = default;
    // Takes over a reference the caller holds (an out parameter's result).
    explicit InterfaceRef(T* adopted) : pointer_(adopted) {}
    ~InterfaceRef() { Release(); }
    InterfaceRef(InterfaceRef&& other) noexcept : pointer_(std::exchange(other.pointer_, nullptr)) {}
    InterfaceRef& operator=(InterfaceRef&& other) noexcept
    {
        if (this != &other) {
            Release();
            pointer_ = std::exchange(other.pointer_, nullptr);
        }
        return *this;
    }
    InterfaceRef(const InterfaceRef&) = delete;
    InterfaceRef& operator=(const InterfaceRef&) = delete;

    T* Get() const { return pointer_; }
    T* operator->() const { return pointer_; }
    explicit operator bool() const { return pointer_ != nullptr; }

    // Gives up the reference, if any.
    void Release()
    {
        if (pointer_)
            std::exchange(pointer_, nullptr)->Release();
    }

    // The slot for an out parameter: the reference held so far is given up
    // first, and the holder owns whatever the call leaves there.
    T** Put()
    {
        Release();
        return &pointer_;
    }

private:
    T* pointer_ = nullptr;
};
