// The password of backup volumes: a setting of the installation, not of the
// user, that no dialog shows or changes. Backups can be restored only while
// the same password is configured.
//
// An installation sets its own password with Store (the device's installer:
// `nimbrel-device install backup-password`). It is kept as the REG_BINARY
// value "BackupPassword" of the key "Software\Dovrane\Nimbrel\Installation"
// under HKEY_LOCAL_MACHINE, protected with the device key (CryptProtectData), so that it
// is never stored in the clear. Without that value the default password
// applies.
#pragma once

#include <cstddef>

#include "app/SecretText.h"
#include "windows.h"

class BackupPasswordSetting {
public:
    // The longest password a backup volume takes, without the terminator.
    static constexpr std::size_t MaximumLength = 39;

    // The installation's password, or the default when none is set. A stored
    // value that cannot be read or unprotected is an error, never replaced by
    // the default: a backup made with another password could not be restored.
    static HRESULT Read(SecretText& password);

    // Stores the installation's password, protected. E_INVALIDARG for a null
    // or empty password or one longer than MaximumLength.
    static HRESULT Store(LPCWSTR password);

    // Removes the installation's password, so that the default applies again.
    static HRESULT Reset();
};
