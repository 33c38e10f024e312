// Answers the message boxes that the code under test shows on this thread:
// when the thread waits in a box's loop, the platform's idle hook records
// the box and presses a key on it.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "windows.h"

namespace nimbrel::test {

struct ShownBox {
    std::u16string caption;
    std::u16string text;
};

class MessageBoxAnswerer {
public:
    // `whileShown` runs once for each box before it is answered (a
    // screenshot, say).
    explicit MessageBoxAnswerer(UINT key = VK_RETURN, std::function<void(HWND)> whileShown = {});
    ~MessageBoxAnswerer();
    MessageBoxAnswerer(const MessageBoxAnswerer&) = delete;
    MessageBoxAnswerer& operator=(const MessageBoxAnswerer&) = delete;

    const std::vector<ShownBox>& Shown() const { return shown_; }

private:
    std::vector<ShownBox> shown_;
    HWND answered_ = nullptr;
};

}  // namespace nimbrel::test
