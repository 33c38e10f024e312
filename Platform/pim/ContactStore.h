// The contacts of the device, kept in device.db for the contacts application
// (IPOutlookApp), the contact chooser, the phone's caller lookup and the
// device tool. Each contact has an object id, a 32-bit number given when it
// is added and never given again, not even after the contact is removed, so
// an id that a program stored names the same contact or none.
//
// These functions throw DeviceError when device.db fails; the API functions
// of the area catch it at their boundary.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "windef.h"

namespace nimbrel::pim {

struct ContactRecord {
    DWORD oid = 0;
    // The name the contact is filed and shown under.
    std::u16string fileAs;
    std::u16string mobile;
    std::u16string home;
    std::u16string work;
};

// Opens the contacts of the current device, creating their table when it
// does not exist yet.
void OpenContactStore();

// Stores a new contact (its oid field is ignored) and returns its object id.
DWORD AddContact(const ContactRecord& contact);

// The contact with that object id.
std::optional<ContactRecord> FindContact(DWORD oid);

// Removes a contact; false when there was none with that id.
bool RemoveContact(DWORD oid);

// Every contact, in the order they were added.
std::vector<ContactRecord> ListContacts();

}  // namespace nimbrel::pim
