// The choices of one backup, restore or export run. The backup dialog keeps
// one for as long as it is open, so that the choices of one run are the
// starting values of the next.
#pragma once

#include "backup/BackupOperation.h"
#include "windows.h"

struct BackupOptions {
    BackupOperation operation = BackupOperation::Backup;
    // The backup or export file, a device path.
    WCHAR path[MAX_PATH] = {};
    BOOL includeInbox = TRUE;
    BOOL includeSent = TRUE;
    // Backup only: each message stored in the volume is deleted from the store.
    BOOL deleteAfter = FALSE;
    // Restore only: the included folders are emptied before the restore.
    BOOL emptyBeforeRestore = TRUE;
};
