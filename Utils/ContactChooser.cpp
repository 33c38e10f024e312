// ChooseContactId: the platform's contact chooser, offering each contact's
// numbers that take text messages; the chosen contact's object id.
#include "Exports.h"

#include "pimstore.h"

HRESULT WINAPI ChooseContactId(HWND owner, DWORD* contactId)
{
    if (!contactId)
        return E_INVALIDARG;
    const CEPROPID required[] = {PIMPR_ALL_TEXT_MESSAGING};
    CHOOSECONTACT choose{};
    choose.cbSize = sizeof(choose);
    choose.hwndOwner = owner;
    choose.cRequiredProperties = 1;
    choose.rgpropidRequiredProperties = required;
    const HRESULT result = ChooseContact(&choose);
    // The user leaving the chooser without a choice is a failure too; the
    // caller's id stays as it was.
    if (SUCCEEDED(result))
        *contactId = choose.oidContactID;
    return result;
}
