// An open file of the device file system: a host file descriptor with the
// access the handle was opened for and its own file pointer.
#pragma once

#include <cstdint>
#include <mutex>

#include "kernel/KernelObject.h"
#include "kernel/OpenFiles.h"

namespace nimbrel::kernel {

class FileObject : public KernelObject {
public:
    // Takes over the descriptor and the sharing entry recorded in OpenFiles.
    FileObject(int descriptor, FileId id, DWORD access, DWORD share);
    ~FileObject() override;
    FileObject(const FileObject&) = delete;
    FileObject& operator=(const FileObject&) = delete;

    // Each returns ERROR_SUCCESS or the platform's error code.
    DWORD Read(void* buffer, DWORD size, DWORD& done);
    DWORD Write(const void* buffer, DWORD size, DWORD& done);
    // Moves the file pointer by `distance` from FILE_BEGIN, FILE_CURRENT or
    // FILE_END; a target beyond `limit` leaves it in place (ERROR_INVALID_PARAMETER).
    DWORD Seek(std::int64_t distance, DWORD method, std::uint64_t& position,
        std::uint64_t limit = static_cast<std::uint64_t>(INT64_MAX));
    // Cuts or extends the file to the file pointer.
    DWORD SetEnd();
    DWORD Size(std::uint64_t& size);
    DWORD Flush();

private:
    const int descriptor_;
    const FileId id_;
    const DWORD access_;
    const DWORD share_;
    std::mutex mutex_;
    std::uint64_t position_ = 0;  // guarded by mutex_
};

}  // namespace nimbrel::kernel
