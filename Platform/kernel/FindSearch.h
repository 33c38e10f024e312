// A search started by FindFirstFileW: the matching entries of one folder,
// taken when the search starts and handed out one by one.
#pragma once

#include <cstddef>
#include <mutex>
#include <string_view>
#include <vector>

#include "winbase.h"

#include "kernel/KernelObject.h"

namespace nimbrel::kernel {

class FindSearch : public KernelObject {
public:
    explicit FindSearch(std::vector<WIN32_FIND_DATAW> entries) : entries_(std::move(entries)) {}

    // Copies the next entry; false when there is none left.
    bool Next(WIN32_FIND_DATAW& data);

    // The device's name matching: '*' any run of characters, '?' one
    // character, letters without regard to case; a name without a dot also
    // matches as if it ended in one, so "*.*" matches every name.
    static bool Matches(std::u16string_view pattern, std::u16string_view name);

private:
    std::mutex mutex_;
    std::vector<WIN32_FIND_DATAW> entries_;
    std::size_t next_ = 0;  // guarded by mutex_
};

}  // namespace nimbrel::kernel
