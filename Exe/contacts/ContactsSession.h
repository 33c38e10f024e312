// The program's session with the device's contacts application: one counted
// reference on its application object, logged on, through which contacts are
// found by their object ids. Each user (a record, a dialog, the scheduler)
// holds its own session; it is closed when its holder goes.
#pragma once

#include "app/InterfaceRef.h"
#include "contacts/OwnedBstr.h"
#include "windows.h"
#include "pimstore.h"

class ContactsSession {
public:
    ContactsSession() = default;
    ~ContactsSession() { Close(); }
    ContactsSession(const ContactsSession&) = delete;
    ContactsSession& operator=(const ContactsSession&) = delete;

    // Creates the application object and logs on with the owner window (what
    // the application shows belongs to it). S_OK when the session is open
    // already; otherwise the failure of the creation or of the logon. After a
    // failed logon the object stays referenced until Close.
    HRESULT Open(HWND owner);
    // Logs off and releases the application object; nothing when closed.
    void Close();
    bool IsOpen() const { return static_cast<bool>(app_); }

    // The contact with that object id, as its contact interface. E_FAIL
    // while the session is closed; otherwise the application's answer (a
    // contact that no longer exists is a failure).
    HRESULT FindContact(DWORD id, InterfaceRef<IContact>& contact) const;
    // The display name of the contact with that object id.
    HRESULT ContactName(DWORD id, OwnedBstr& name) const;

    // The two texts the program reads from a contact: the name it is shown
    // under, and the number texts to it go to. E_INVALIDARG without a
    // contact; a failure of the application, or a null text, is E_FAIL.
    static HRESULT DisplayName(IContact* contact, OwnedBstr& name);
    static HRESULT TextNumber(IContact* contact, OwnedBstr& number);

private:
    InterfaceRef<IPOutlookApp> app_;
};
