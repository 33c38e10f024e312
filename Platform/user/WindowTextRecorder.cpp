/*
 * Keeps the drawn texts in one list behind a mutex, so painting and reading may run on different
 * threads.
 */
#include "user/WindowTextRecorder.h"

#include <algorithm>

namespace nimbrel::user {

void WindowTextRecorder::Record(const gdi::DrawnText& text)
{
    std::lock_guard lock(mutex_);
    texts_.push_back(text);
}

void WindowTextRecorder::BeginArea(const RECT& area)
{
    std::lock_guard lock(mutex_);
    // The comparisons are strict: a text that ends at x = 10 survives an area that starts at x =
    // 10.
    std::erase_if(texts_, [&](const gdi::DrawnText& text) {
        return text.rect.left < area.right && area.left < text.rect.right && text.rect.top < area.bottom &&
               area.top < text.rect.bottom;
    });
}

std::vector<gdi::DrawnText> WindowTextRecorder::Texts() const
{
    std::lock_guard lock(mutex_);
    return texts_;
}

}  // namespace nimbrel::user
