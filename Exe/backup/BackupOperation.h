// What one run of the backup feature does.
#pragma once

#include "windows.h"

enum class BackupOperation : DWORD {
    // Copies the chosen folders into a backup volume.
    Backup = 0,
    // Recreates messages from a backup volume.
    Restore = 1,
    // Writes the chosen folders as a tab-separated UTF-16 text file.
    Export = 2,
};
