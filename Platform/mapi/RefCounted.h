// The reference counting of the store's objects, and a holder for interface
// references inside the platform.
#pragma once

#include <atomic>
#include <utility>

#include "mapidefs.h"

namespace nimbrel::mapi {

// Implements IUnknown for an object that offers one interface chain (for
// example IMAPIFolder, IMAPIContainer, IMAPIProp, IUnknown): every interface
// of the chain is the same pointer. The object starts with one reference,
// owned by whoever made it.
template <typename Interface>
class RefCounted : public Interface {
public:
    STDMETHODIMP QueryInterface(REFIID iid, void** object) override
    {
        if (!object)
            return E_POINTER;
        *object = nullptr;
        if (iid != IID_IUnknown && !Offers(iid))
            return E_NOINTERFACE;
        this->AddRef();
        *object = static_cast<Interface*>(this);
        return S_OK;
    }
    STDMETHODIMP_(ULONG) AddRef() override { return ++references_; }
    STDMETHODIMP_(ULONG) Release() override
    {
        const ULONG left = --references_;
        if (left == 0)
            delete this;
        return left;
    }

protected:
    RefCounted() = default;
    virtual ~RefCounted() = default;
    // The interface ids of the chain, IUnknown excepted.
    virtual bool Offers(REFIID iid) const = 0;

private:
    std::atomic<ULONG> references_{1};
};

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
