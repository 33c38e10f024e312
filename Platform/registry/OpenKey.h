// An open registry key: what an HKEY handle stands for. Open keys live in the
// kernel's handle table, so a made-up, closed or foreign handle is refused
// with ERROR_INVALID_HANDLE; the predefined roots are constants that stand for
// an open key with every right and need no entry.
#pragma once

#include <memory>

#include "windef.h"

#include "kernel/KernelObject.h"
#include "registry/KeyStore.h"

namespace nimbrel::registry {

class OpenKey : public kernel::KernelObject {
public:
    OpenKey(KeyRef key, DWORD access);

    const KeyRef& Key() const { return key_; }
    // True when the key was opened with all of these rights.
    bool Allows(DWORD rights) const { return (access_ & rights) == rights; }
    // False once the process points at another device, whose keys the
    // handle does not name.
    bool OnCurrentDevice() const;

    // Generic rights (GENERIC_READ, ...) as the key rights they stand for.
    static DWORD KeyRights(DWORD access);

private:
    KeyRef key_;
    DWORD access_;
    unsigned generation_;
};

// The open key behind a handle: ERROR_INVALID_HANDLE for a handle that is not
// an open key, ERROR_KEY_DELETED for one opened on another device.
LONG LookupKey(HKEY handle, std::shared_ptr<const OpenKey>& key);

// Enters an open key in the handle table.
HKEY InsertKey(KeyRef key, DWORD access);

// Removes an open key from the table; the predefined roots close successfully
// and stay usable.
LONG CloseKey(HKEY handle);

}  // namespace nimbrel::registry
