// The contacts application object (CLSID_Application). The class registers
// itself with the COM class registry when the platform library is loaded.
#pragma once

#include "pimstore.h"

#include "pim/DispatchObject.h"

namespace nimbrel::pim {

class PimApplication final : public DispatchObject<IPOutlookApp, IID_IPOutlookApp> {
public:
    PimApplication() = default;

    STDMETHODIMP Logon(long hWnd) override;
    STDMETHODIMP Logoff() override;
    STDMETHODIMP GetItemFromOid(long oid, IDispatch** item) override;

private:
    bool loggedOn_ = false;
};

}  // namespace nimbrel::pim
