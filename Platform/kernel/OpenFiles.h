// The files this process has open with the access and sharing each handle
// asked for, so that a conflicting open, a delete or a rename of a file in
// use is refused with ERROR_SHARING_VIOLATION as on the device.
#pragma once

#include <sys/types.h>

#include <compare>

#include "windef.h"

namespace nimbrel::kernel {

struct FileId {
    dev_t device = 0;
    ino_t inode = 0;
    auto operator<=>(const FileId&) const = default;
};

class OpenFiles {
public:
    static OpenFiles& Instance();

    // Records an open with GENERIC_READ/GENERIC_WRITE access and FILE_SHARE_*
    // sharing; false when it conflicts with an open already recorded.
    bool Open(FileId file, DWORD access, DWORD share);
    void Close(FileId file, DWORD access, DWORD share);

    // True when every open of the file allows what is asked: FILE_SHARE_WRITE
    // for overwriting it, FILE_SHARE_DELETE for deleting or renaming it.
    bool Allows(FileId file, DWORD share);

private:
    OpenFiles();
    struct State;
    State* state_;  // never freed: handles may be closed during exit
};

}  // namespace nimbrel::kernel
