/*
 * Gives out one contact's fields through COM getters, each of which copies from the record the
 * item holds.
 */
#include "pim/ContactItem.h"

namespace nimbrel::pim {
namespace {

// The caller owns the new string and frees it with SysFreeString. An empty field gives an
// allocated empty string and S_OK, not null.
HRESULT CopyText(const std::u16string& text, BSTR* out)
{
    if (!out)
        return E_POINTER;
    *out = SysAllocString(text.c_str());
    return *out ? S_OK : E_OUTOFMEMORY;
}

}  // namespace

ContactItem::ContactItem(ContactRecord contact) : contact_(std::move(contact)) {}

STDMETHODIMP ContactItem::get_Oid(long* oid)
{
    if (!oid)
        return E_POINTER;
    *oid = static_cast<long>(contact_.oid);
    return S_OK;
}

STDMETHODIMP ContactItem::get_FileAs(BSTR* text)
{
    return CopyText(contact_.fileAs, text);
}

STDMETHODIMP ContactItem::get_MobileTelephoneNumber(BSTR* text)
{
    return CopyText(contact_.mobile, text);
}

STDMETHODIMP ContactItem::get_HomeTelephoneNumber(BSTR* text)
{
    return CopyText(contact_.home, text);
}

STDMETHODIMP ContactItem::get_BusinessTelephoneNumber(BSTR* text)
{
    return CopyText(contact_.work, text);
}

}  // namespace nimbrel::pim
