// A holder for interface references inside the platform.
#pragma once

#include <utility>

namespace nimbrel::mapi {

// Owns one reference to an interface.
template <typename T>
class Ref {
public:
    Ref() = default;
    // Takes over a reference the caller owns.
    explicit Ref(T* owned) : pointer_(owned) {}
    Ref(const Ref& other) : pointer_(other.pointer_)
    {
        if (pointer_)
            pointer_->AddRef();
    }
    Ref(Ref&& other) noexcept : pointer_(std::exchange(other.pointer_, nullptr)) {}
    Ref& operator=(Ref other) noexcept
    {
        std::swap(pointer_, other.pointer_);
        return *this;
    }
    ~Ref()
    {
        if (pointer_)
            pointer_->Release();
    }

    T* Get() const { return pointer_; }
    T* operator->() const { return pointer_; }
    explicit operator bool() const { return pointer_ != nullptr; }
    // Hands the reference to the caller.
    T* Detach() { return std::exchange(pointer_, nullptr); }

private:
    T* pointer_ = nullptr;
};

}  // namespace nimbrel::mapi
