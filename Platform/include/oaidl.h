// IDispatch: the base of the automation interfaces of the device's objects
// (the contacts application and its items). Programs call those objects
// through their own interfaces; the late-bound calls of IDispatch take
// automation types that are declared here only as far as the methods name
// them.
#pragma once

#include "objbase.h"

typedef LONG DISPID;
typedef DISPID* LPDISPID;

struct ITypeInfo;
struct tagDISPPARAMS;
struct tagVARIANT;
struct tagEXCEPINFO;
typedef struct tagDISPPARAMS DISPPARAMS;
typedef struct tagVARIANT VARIANT;
typedef struct tagEXCEPINFO EXCEPINFO;

EXTERN_C NIMBREL_API const IID IID_IDispatch;

struct IDispatch : public IUnknown {
    STDMETHOD(GetTypeInfoCount)(UINT* count) PURE;
    STDMETHOD(GetTypeInfo)(UINT index, LCID locale, ITypeInfo** typeInfo) PURE;
    STDMETHOD(GetIDsOfNames)(REFIID iid, LPOLESTR* names, UINT count, LCID locale, DISPID* ids) PURE;
    STDMETHOD(Invoke)(DISPID member, REFIID iid, LCID locale, WORD flags, DISPPARAMS* parameters, VARIANT* result,
        EXCEPINFO* exception, UINT* argumentError) PURE;

protected:
    ~IDispatch() = default;
};
typedef IDispatch* LPDISPATCH;
