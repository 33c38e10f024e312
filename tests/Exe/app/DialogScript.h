// Drives the modal dialogs that the code under test runs on this thread:
// whenever the thread is about to wait for messages, the platform's idle
// hook runs the next step of the script if the dialog in front was made from
// that step's template. A step acts once (keys, messages, checks); what it
// queued is handled before the next step runs. A dialog that waits without a
// step for it fails the test and is cancelled.
#pragma once

#include <cstddef>
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include "windows.h"

namespace nimbrel::test {

struct DialogStep {
    WORD templateId;
    std::function<void(HWND dialog)> act;
};

class DialogScript {
public:
    explicit DialogScript(std::vector<DialogStep> steps);
    ~DialogScript();
    DialogScript(const DialogScript&) = delete;
    DialogScript& operator=(const DialogScript&) = delete;

    // Steps run so far.
    std::size_t Done() const { return next_; }
    bool Finished() const { return next_ == steps_.size(); }

private:
    std::vector<DialogStep> steps_;
    std::size_t next_ = 0;
};

// Presses the keys one after the other on the window in front.
void PressKeys(std::initializer_list<UINT> keys);

// The window's text.
std::u16string TextOf(HWND window);

// The left soft key of the menu bar the top-level window shows is enabled.
bool LeftSoftKeyEnabled(HWND topLevel);

}  // namespace nimbrel::test
