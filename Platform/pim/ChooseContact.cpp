// ChooseContact: the contact chooser. The request is checked, the chooser's
// entries are made from the stored contacts, and the user picks one on the
// chooser's screen.
#include "pimstore.h"

#include <new>

#include "pim/ChooseRequest.h"
#include "pim/ChooserDialog.h"
#include "pim/ContactChooser.h"
#include "pim/ContactStore.h"

HRESULT ChooseContact(LPCHOOSECONTACT chooseContact)
{
    using namespace nimbrel::pim;
    try {
        ChooseRequest request;
        if (const HRESULT result = ReadChooseRequest(chooseContact, request); FAILED(result))
            return result;
        if (request.owner && !IsWindow(request.owner))
            return E_INVALIDARG;
        ContactChooser chooser(ListContacts(), request.required);
        chooser.SetTyped(request.typed);
        ChooserDialog dialog(request, chooser, *chooseContact);
        return dialog.Run();
    } catch (const std::bad_alloc&) {
        return E_OUTOFMEMORY;
    } catch (...) {
        return E_FAIL;
    }
}
