// ChooseContact: the contact chooser. The request is checked and the
// chooser's entries are made from the stored contacts; the user then picks
// one in the chooser dialog.
#include "pimstore.h"

#include <new>

#include "pim/ChooseRequest.h"
#include "pim/ContactChooser.h"
#include "pim/ContactStore.h"

HRESULT ChooseContact(LPCHOOSECONTACT chooseContact)
{
    using namespace nimbrel::pim;
    try {
        ChooseRequest request;
        if (const HRESULT result = ReadChooseRequest(chooseContact, request); FAILED(result))
            return result;
        ContactChooser chooser(ListContacts(), request.required);
        chooser.SetTyped(request.typed);
        // FIXME: the chooser dialog (a modal full-screen dialog owned by
        // request.owner, with the list of chooser.Visible(), the typed text,
        // and soft keys to choose and to leave) needs the window, dialog and
        // list control areas, which the platform does not have yet. Until
        // then nobody can choose, and the call says so instead of pretending
        // the user left.
        return E_NOTIMPL;
    } catch (const std::bad_alloc&) {
        return E_OUTOFMEMORY;
    } catch (...) {
        return E_FAIL;
    }
}
