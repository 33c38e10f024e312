// The IDispatch part shared by the area's COM objects, over the shared
// reference counting and QueryInterface. Interface is the object's own
// interface, derived from IDispatch; InterfaceId is its identifier.
#pragma once

#include "oaidl.h"

#include "ole/UnknownObject.h"

namespace nimbrel::pim {

template <typename Interface, const IID& InterfaceId>
class DispatchObject : public ole::UnknownObject<Interface> {
public:
    STDMETHODIMP GetTypeInfoCount(UINT* count) override
    {
        if (!count)
            return E_POINTER;
        *count = 0;
        return S_OK;
    }

    STDMETHODIMP GetTypeInfo(UINT, LCID, ITypeInfo** typeInfo) override
    {
        if (typeInfo)
            *typeInfo = nullptr;
        return E_NOTIMPL;
    }

    STDMETHODIMP GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return E_NOTIMPL; }

    STDMETHODIMP Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*, UINT*) override
    {
        return E_NOTIMPL;
    }

protected:
    DispatchObject() = default;

private:
    bool Offers(REFIID iid) const final { return iid == IID_IDispatch || iid == InterfaceId; }
};

}  // namespace nimbrel::pim
