// The texts a window drew, as automation and tests read them: a paint
// replaces the texts of the part it draws again and keeps the others.
#pragma once

#include <mutex>
#include <vector>

#include "gdi/Surface.h"

namespace nimbrel::user {

class WindowTextRecorder : public gdi::TextRecorder {
public:
    void Record(const gdi::DrawnText& text) override;
    // A paint of this client rectangle begins.
    void BeginArea(const RECT& area);
    std::vector<gdi::DrawnText> Texts() const;

private:
    mutable std::mutex mutex_;
    std::vector<gdi::DrawnText> texts_;
};

}  // namespace nimbrel::user
