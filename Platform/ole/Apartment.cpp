// COM initialisation per thread and object creation through the class
// registry. Objects are in-process and called directly, so the apartment
// model only decides which later CoInitializeEx calls are accepted.
#include "objbase.h"

#include "kernel/ApiGuard.h"
#include "ole/ClassRegistry.h"

namespace {

struct ThreadApartment {
    unsigned count = 0;  // successful CoInitializeEx calls not yet undone
    DWORD model = COINIT_MULTITHREADED;
};

thread_local ThreadApartment apartment;

constexpr DWORD KnownFlags = COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE | COINIT_SPEED_OVER_MEMORY;

}  // namespace

HRESULT CoInitializeEx(LPVOID reserved, DWORD coInit)
{
    if (reserved || (coInit & ~KnownFlags))
        return E_INVALIDARG;
    const DWORD model = coInit & COINIT_APARTMENTTHREADED;
    if (apartment.count && apartment.model != model)
        return RPC_E_CHANGED_MODE;
    apartment.model = model;
    return apartment.count++ ? S_FALSE : S_OK;
}

void CoUninitialize()
{
    if (apartment.count)
        --apartment.count;
}

HRESULT CoCreateInstance(REFCLSID clsid, LPUNKNOWN outer, DWORD context, REFIID iid, LPVOID* object)
{
    if (!object)
        return E_POINTER;
    *object = nullptr;
    if (!apartment.count)
        return CO_E_NOTINITIALIZED;
    if (outer)
        return CLASS_E_NOAGGREGATION;
    // Every class of the device is an in-process server.
    if (!(context & CLSCTX_INPROC))
        return REGDB_E_CLASSNOTREG;
    const nimbrel::ole::ClassFactory factory = nimbrel::ole::FindClassFactory(clsid);
    if (!factory)
        return REGDB_E_CLASSNOTREG;
    const HRESULT result =
        nimbrel::kernel::GuardedCode(nimbrel::kernel::ComFailures, [&] { return factory(iid, object); });
    if (FAILED(result))
        *object = nullptr;
    if (SUCCEEDED(result) && !*object)
        return E_UNEXPECTED;
    return result;
}
