// A contact item: the contact as it was stored when the item was made.
#pragma once

#include "pimstore.h"

#include "pim/ContactStore.h"
#include "pim/DispatchObject.h"

namespace nimbrel::pim {

class ContactItem final : public DispatchObject<IContact, IID_IContact> {
public:
    explicit ContactItem(ContactRecord contact);

    STDMETHODIMP get_Oid(long* oid) override;
    STDMETHODIMP get_FileAs(BSTR* text) override;
    STDMETHODIMP get_MobileTelephoneNumber(BSTR* text) override;
    STDMETHODIMP get_HomeTelephoneNumber(BSTR* text) override;
    STDMETHODIMP get_BusinessTelephoneNumber(BSTR* text) override;

private:
    ContactRecord contact_;
};

}  // namespace nimbrel::pim
