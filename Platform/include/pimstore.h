// Contacts: the contacts application object and its contact items, and the
// contact chooser.
//
// The application object is created with CoCreateInstance(CLSID_Application,
// nullptr, CLSCTX_INPROC_SERVER, IID_IPOutlookApp, ...) on a thread that has
// initialised COM. Logon opens the device's contacts; until then, and after
// Logoff, GetItemFromOid fails with E_FAIL. An item holds the contact as it
// was when the item was made. Texts are handed out as new BSTRs that the
// caller frees with SysFreeString; a property the contact does not have is an
// empty BSTR, not a null one. Late-bound calls (IDispatch) are not offered:
// GetTypeInfoCount reports no type information, the others give E_NOTIMPL.
#pragma once

#include "windef.h"
#include "oaidl.h"
#include "oleauto.h"

#include "nimbrel/pimstore_props.h"

// {05058F23-20BE-11D2-8F18-0000F87A4335}
EXTERN_C NIMBREL_API const CLSID CLSID_Application;
// {05058F22-20BE-11D2-8F18-0000F87A4335}
EXTERN_C NIMBREL_API const IID IID_IPOutlookApp;
// {05058F25-20BE-11D2-8F18-0000F87A4335}
EXTERN_C NIMBREL_API const IID IID_IContact;

// A contact. GetItemFromOid hands out its IDispatch; QueryInterface gives
// IContact.
struct IContact : public IDispatch {
    STDMETHOD(get_Oid)(long* oid) PURE;
    // The name the contact is filed and shown under.
    STDMETHOD(get_FileAs)(BSTR* text) PURE;
    STDMETHOD(get_MobileTelephoneNumber)(BSTR* text) PURE;
    STDMETHOD(get_HomeTelephoneNumber)(BSTR* text) PURE;
    STDMETHOD(get_BusinessTelephoneNumber)(BSTR* text) PURE;

protected:
    ~IContact() = default;
};

struct IPOutlookApp : public IDispatch {
    // hWnd: the window that owns whatever the application shows; may be 0.
    // Fails when the device's contacts cannot be opened. A second Logon of
    // a logged-on object succeeds and changes nothing.
    STDMETHOD(Logon)(long hWnd) PURE;
    STDMETHOD(Logoff)() PURE;
    // The item of the contact with that object id: E_POINTER for a null
    // out argument, E_INVALIDARG for an id that is no 32-bit object id (0,
    // negative, above 0xFFFFFFFF), HRESULT_FROM_WIN32(ERROR_NOT_FOUND) when
    // no contact has it (any more).
    STDMETHOD(GetItemFromOid)(long oid, IDispatch** item) PURE;

protected:
    ~IPOutlookApp() = default;
};

// ChooseContact flags. Without them the chooser writes no BSTR, so a caller
// that only wants the object id has nothing to free.
#define CCF_RETURNCONTACTNAME 0x00000008
#define CCF_RETURNPROPERTYVALUE 0x00000010

typedef struct tagCHOOSECONTACT {
    UINT cbSize;                     // sizeof(CHOOSECONTACT)
    HWND hwndOwner;
    DWORD dwFlags;                   // CCF_*
    LPCWSTR lpstrTitle;              // the chooser's caption; null: the platform's
    LPCWSTR lpstrChoiceText;         // the prompt above the list; null: the platform's
    LPCWSTR lpstrRestrictContacts;   // must be null: restrictions are not supported
    LPCWSTR lpstrIncrementalFilter;  // text already typed into the search; may be null
    UINT cRequiredProperties;
    const CEPROPID* rgpropidRequiredProperties;
    CEOID oidContactID;                  // out: the chosen contact
    BSTR bstrContactName;                // out, with CCF_RETURNCONTACTNAME
    CEPROPID propidSelected;             // out: the chosen number's property, 0 without required properties
    BSTR bstrPropertyValueSelected;      // out, with CCF_RETURNPROPERTYVALUE
} CHOOSECONTACT, *LPCHOOSECONTACT;

// Lets the user choose a contact, or one of a contact's numbers: the list
// holds one entry for each number of a contact that a required property
// covers (PIMPR_MOBILE_TELEPHONE_NUMBER, PIMPR_HOME_TELEPHONE_NUMBER,
// PIMPR_BUSINESS_TELEPHONE_NUMBER, or the groups PIMPR_ALL_PHONE and
// PIMPR_ALL_TEXT_MESSAGING), or one entry per contact without required
// properties; sorted by name in the user's locale. Typing narrows the list to
// the names with a word that starts with the typed text, a keypad digit
// standing for its letters as well. Returns S_OK with the outputs filled,
// HRESULT_FROM_WIN32(ERROR_CANCELLED) when the user leaves without a choice
// (outputs untouched), E_INVALIDARG for a null structure, a cbSize other
// than sizeof(CHOOSECONTACT), unknown flags, a restriction, a required
// property the chooser does not know, or an owner that is not a window.
// The chooser is a full-screen modal dialog on the calling thread; the
// owner's top-level window is disabled while it runs.
STDAPI ChooseContact(LPCHOOSECONTACT chooseContact);
