/*
 * Turns a caller's CHOOSECONTACT into a ChooseRequest, and a chosen entry back into that
 * structure. ReadChooseRequest copies the texts and property ids, so the request does not depend
 * on the caller's strings and array afterwards. WriteChooseResult makes its strings before it
 * changes the structure. Both thus leave their output as it was when they return an error.
 */
#include "pim/ChooseRequest.h"

#include <algorithm>

namespace nimbrel::pim {
namespace {

constexpr DWORD KnownFlags = CCF_RETURNCONTACTNAME | CCF_RETURNPROPERTYVALUE;

std::u16string TextOrEmpty(LPCWSTR text)
{
    return text ? std::u16string(text) : std::u16string();
}

}  // namespace

HRESULT ReadChooseRequest(const CHOOSECONTACT* chooseContact, ChooseRequest& request)
{
    if (!chooseContact || chooseContact->cbSize != sizeof(CHOOSECONTACT))
        return E_INVALIDARG;
    if (chooseContact->dwFlags & ~KnownFlags)
        return E_INVALIDARG;
    // A restriction is a query over the contacts' properties; the device's
    // chooser has no query language, and ignoring the restriction would offer
    // contacts the caller ruled out.
    if (chooseContact->lpstrRestrictContacts)
        return E_INVALIDARG;
    if (chooseContact->cRequiredProperties && !chooseContact->rgpropidRequiredProperties)
        return E_INVALIDARG;

    // Filled apart from the caller's request, since a bad property id may turn up halfway through
    // the array.
    ChooseRequest result;
    for (UINT i = 0; i < chooseContact->cRequiredProperties; ++i) {
        const CEPROPID property = chooseContact->rgpropidRequiredProperties[i];
        if (!IsChoosableProperty(property))
            return E_INVALIDARG;
        // Home, mobile, home becomes home, mobile.
        if (std::find(result.required.begin(), result.required.end(), property) == result.required.end())
            result.required.push_back(property);
    }
    result.owner = chooseContact->hwndOwner;
    result.flags = chooseContact->dwFlags;
    result.title = TextOrEmpty(chooseContact->lpstrTitle);
    result.choiceText = TextOrEmpty(chooseContact->lpstrChoiceText);
    result.typed = TextOrEmpty(chooseContact->lpstrIncrementalFilter);
    request = std::move(result);
    return S_OK;
}

HRESULT WriteChooseResult(const ChooserEntry& entry, CHOOSECONTACT& chooseContact)
{
    BSTR name = nullptr;
    BSTR value = nullptr;
    if (chooseContact.dwFlags & CCF_RETURNCONTACTNAME) {
        name = SysAllocString(entry.name.c_str());
        if (!name)
            return E_OUTOFMEMORY;
    }
    if (chooseContact.dwFlags & CCF_RETURNPROPERTYVALUE) {
        value = SysAllocString(entry.value.c_str());
        if (!value) {
            // The name has not been handed to the caller yet, so it has to be freed here.
            SysFreeString(name);
            return E_OUTOFMEMORY;
        }
    }
    chooseContact.oidContactID = entry.oid;
    chooseContact.propidSelected = entry.property;
    // The caller owns the strings from here on. A string field whose flag is not set keeps its old
    // value.
    if (name)
        chooseContact.bstrContactName = name;
    if (value)
        chooseContact.bstrPropertyValueSelected = value;
    return S_OK;
}

}  // namespace nimbrel::pim
