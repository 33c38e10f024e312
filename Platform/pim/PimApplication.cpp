/*
 * Implements the contacts application object and enters its factory in the COM class registry from
 * a static initializer. Logon opens the store and sets the flag that GetItemFromOid requires;
 * Logoff only clears that flag.
 */
#include "pim/PimApplication.h"

#include <new>

#include "kernel/ApiGuard.h"
#include "ole/ClassRegistry.h"
#include "pim/ContactItem.h"
#include "pim/ContactStore.h"

namespace nimbrel::pim {
namespace {

HRESULT CreateApplication(REFIID iid, void** object)
{
    auto* application = new (std::nothrow) PimApplication;
    if (!application)
        return E_OUTOFMEMORY;
    const HRESULT result = application->QueryInterface(iid, object);
    // Drops the creator's reference: after a successful QueryInterface the caller's reference
    // keeps the object alive, after a failed one the object is freed here.
    application->Release();
    return result;
}

const bool Registered = [] {
    ole::RegisterClassFactory(CLSID_Application, CreateApplication);
    return true;
}();

}  // namespace

STDMETHODIMP PimApplication::Logon(long)
{
    return kernel::GuardedCode(kernel::ComFailures, [&]() -> HRESULT {
        OpenContactStore();
        loggedOn_ = true;
        return S_OK;
    });
}

STDMETHODIMP PimApplication::Logoff()
{
    loggedOn_ = false;
    return S_OK;
}

STDMETHODIMP PimApplication::GetItemFromOid(long oid, IDispatch** item)
{
    if (!item)
        return E_POINTER;
    *item = nullptr;
    if (!loggedOn_)
        return E_FAIL;
    // Checked before the cast: a 64-bit 0x1000003E9 would otherwise shrink to 1001 and find
    // another contact.
    if (oid <= 0 || oid > 0xFFFFFFFFL)
        return E_INVALIDARG;
    return kernel::GuardedCode(kernel::ComFailures, [&]() -> HRESULT {
        const auto contact = FindContact(static_cast<DWORD>(oid));
        if (!contact)
            return HRESULT_FROM_WIN32(ERROR_NOT_FOUND);
        *item = new ContactItem(*contact);
        return S_OK;
    });
}

}  // namespace nimbrel::pim
