#include "pim/PimApplication.h"

#include <new>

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
    try {
        OpenContactStore();
    } catch (const std::bad_alloc&) {
        return E_OUTOFMEMORY;
    } catch (...) {
        return E_FAIL;
    }
    loggedOn_ = true;
    return S_OK;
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
    if (oid <= 0 || oid > 0xFFFFFFFFL)
        return E_INVALIDARG;
    try {
        const auto contact = FindContact(static_cast<DWORD>(oid));
        if (!contact)
            return HRESULT_FROM_WIN32(ERROR_NOT_FOUND);
        *item = new ContactItem(*contact);
        return S_OK;
    } catch (const std::bad_alloc&) {
        return E_OUTOFMEMORY;
    } catch (...) {
        return E_FAIL;
    }
}

}  // namespace nimbrel::pim
