// IUnknown: the base of every reference-counted interface of the platform
// (COM classes, the messaging interfaces, the contacts application).
#pragma once

#include "windef.h"
#include "winerror.h"

#define STDMETHOD(method) virtual HRESULT STDMETHODCALLTYPE method
#define STDMETHOD_(type, method) virtual type STDMETHODCALLTYPE method
#define STDMETHODIMP HRESULT STDMETHODCALLTYPE
#define STDMETHODIMP_(type) type STDMETHODCALLTYPE
#define PURE = 0
#define THIS_
#define THIS void

EXTERN_C NIMBREL_API const IID IID_IUnknown;

inline bool IsEqualGUID(REFGUID a, REFGUID b)
{
    const auto* x = reinterpret_cast<const BYTE*>(&a);
    const auto* y = reinterpret_cast<const BYTE*>(&b);
    for (std::size_t i = 0; i < sizeof(GUID); ++i) {
        if (x[i] != y[i])
            return false;
    }
    return true;
}
#define IsEqualIID(a, b) IsEqualGUID(a, b)
#define IsEqualCLSID(a, b) IsEqualGUID(a, b)
inline bool operator==(REFGUID a, REFGUID b) { return IsEqualGUID(a, b); }
inline bool operator!=(REFGUID a, REFGUID b) { return !IsEqualGUID(a, b); }

struct IUnknown {
    STDMETHOD(QueryInterface)(REFIID iid, void** object) PURE;
    STDMETHOD_(ULONG, AddRef)() PURE;
    STDMETHOD_(ULONG, Release)() PURE;

protected:
    // Objects are released, never deleted through the interface.
    ~IUnknown() = default;
};
typedef IUnknown* LPUNKNOWN;
