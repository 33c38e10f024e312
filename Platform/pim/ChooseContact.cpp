// ChooseContact: the contact chooser. The request is checked, the chooser's
// entries are made from the stored contacts, and the user picks one on the
// chooser's screen.
#include "pimstore.h"

#include "kernel/ApiGuard.h"
#include "pim/ChooseRequest.h"
#include "pim/ChooserDialog.h"
#include "pim/ContactChooser.h"
#include "pim/ContactStore.h"

HRESULT ChooseContact(LPCHOOSECONTACT chooseContact)
{
    using namespace nimbrel::pim;
    return nimbrel::kernel::GuardedCode(nimbrel::kernel::ComFailures, [&]() -> HRESULT {
        ChooseRequest request;
        if (const HRESULT result = ReadChooseRequest(chooseContact, request); FAILED(result))
            return result;
        if (request.owner && !IsWindow(request.owner))
            return E_INVALIDARG;
        ContactChooser chooser(ListContacts(), request.required);
        chooser.SetTyped(request.typed);
        ChooserDialog dialog(request, chooser, *chooseContact);
        return dialog.Run();
    });
}
