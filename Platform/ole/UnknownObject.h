// IUnknown for the platform's COM objects: the reference count, and
// QueryInterface over the one interface chain the object offers (for example
// IContact, IDispatch, IUnknown, or IMAPIFolder, IMAPIContainer, IMAPIProp,
// IUnknown), every interface of which is the same pointer. An object starts
// with one reference, owned by whoever made it, and deletes itself when the
// last one goes.
#pragma once

#include <atomic>

#include "unknwn.h"

namespace nimbrel::ole {

template <typename Interface>
class UnknownObject : public Interface {
public:
    UnknownObject(const UnknownObject&) = delete;
    UnknownObject& operator=(const UnknownObject&) = delete;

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
    UnknownObject() = default;
    virtual ~UnknownObject() = default;
    // The interface ids of the chain, IUnknown excepted.
    virtual bool Offers(REFIID iid) const = 0;

private:
    std::atomic<ULONG> references_{1};
};

}  // namespace nimbrel::ole
