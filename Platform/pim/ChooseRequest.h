// A CHOOSECONTACT as the chooser reads it and writes its result into it.
#pragma once

#include <string>
#include <vector>

#include "pimstore.h"

#include "pim/ContactChooser.h"

namespace nimbrel::pim {

struct ChooseRequest {
    HWND owner = nullptr;
    DWORD flags = 0;
    std::u16string title;
    std::u16string choiceText;
    std::u16string typed;
    // Without repeats, in the caller's order.
    std::vector<CEPROPID> required;
};

// Checks the structure (E_INVALIDARG for a null one, a size other than
// sizeof(CHOOSECONTACT), unknown flags, a restriction, required properties
// without their array or one the chooser does not know) and copies what the
// chooser needs.
HRESULT ReadChooseRequest(const CHOOSECONTACT* chooseContact, ChooseRequest& request);

// The chosen entry's object id and property id, and the name and number as
// new BSTRs when the flags ask for them; E_OUTOFMEMORY (nothing written) when
// a BSTR cannot be made.
HRESULT WriteChooseResult(const ChooserEntry& entry, CHOOSECONTACT& chooseContact);

}  // namespace nimbrel::pim
