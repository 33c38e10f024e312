/*
 * Wraps the contacts application's COM object for looking up contacts by id. Open must succeed
 * before any lookup, and COM must be initialised on the thread. ContactName chains the steps:
 * FindContact turns the id into a contact interface, and DisplayName reads the text from it
 * through ReadText.
 */
#include "contacts/ContactsSession.h"

#include "app/framework/WaitCursor.h"

namespace {

// A contact text read with one of the contact's getters.
template <typename Getter>
HRESULT ReadText(IContact* contact, Getter getter, OwnedBstr& text)
{
    text.reset();
    if (!contact)
        return E_INVALIDARG;
    BSTR read = nullptr;
    const HRESULT result = (contact->*getter)(&read);
    // Takes ownership before the result is checked, so a text handed out along with a failure is
    // freed too.
    OwnedBstr owned(read);
    if (FAILED(result))
        return result;
    // A getter can succeed with a null text, which for a BSTR means empty; callers get a failure
    // instead and need not test for null.
    if (!owned)
        return E_FAIL;
    text = std::move(owned);
    return S_OK;
}

}  // namespace

HRESULT ContactsSession::Open(HWND owner)
{
    const WaitCursor waiting;
    if (app_)
        return S_OK;
    void* created = nullptr;
    const HRESULT result =
        CoCreateInstance(CLSID_Application, nullptr, CLSCTX_INPROC_SERVER, IID_IPOutlookApp, &created);
    if (FAILED(result))
        return result;
    app_ = InterfaceRef<IPOutlookApp>(static_cast<IPOutlookApp*>(created));
    return app_->Logon(static_cast<long>(reinterpret_cast<LONG_PTR>(owner)));
}

void ContactsSession::Close()
{
    if (!app_)
        return;
    // Logging off needs the object, so it comes before the release.
    app_->Logoff();
    app_.Release();
}

HRESULT ContactsSession::FindContact(DWORD id, InterfaceRef<IContact>& contact) const
{
    // The caller's old reference goes first, so after a failure it cannot be taken for the contact
    // asked for.
    contact.Release();
    if (!app_)
        return E_FAIL;
    InterfaceRef<IDispatch> item;
    const HRESULT found = app_->GetItemFromOid(static_cast<long>(id), item.Put());
    if (FAILED(found))
        return found;
    if (!item)
        return E_FAIL;
    void* asContact = nullptr;
    // The lookup gives a general item; asking for IContact makes an item of another kind fail
    // here.
    const HRESULT queried = item->QueryInterface(IID_IContact, &asContact);
    if (FAILED(queried))
        return queried;
    contact = InterfaceRef<IContact>(static_cast<IContact*>(asContact));
    return S_OK;
}

HRESULT ContactsSession::ContactName(DWORD id, OwnedBstr& name) const
{
    name.reset();
    InterfaceRef<IContact> contact;
    const HRESULT found = FindContact(id, contact);
    if (FAILED(found))
        return found;
    return DisplayName(contact.Get(), name);
}

HRESULT ContactsSession::DisplayName(IContact* contact, OwnedBstr& name)
{
    return ReadText(contact, &IContact::get_FileAs, name);
}

HRESULT ContactsSession::TextNumber(IContact* contact, OwnedBstr& number)
{
    // Texts go to the contact's mobile number.
    return ReadText(contact, &IContact::get_MobileTelephoneNumber, number);
}
