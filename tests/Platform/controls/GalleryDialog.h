// The dialog of the key-driven tests (IDD_GALLERY): full screen, with the
// Back key taken over and handed to the focused control as the shell does,
// coloured caller and countdown texts, and a log of its commands.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "windows.h"

namespace nimbrel::test {

struct Command {
    int id;
    WORD code;
};

class GalleryDialog {
public:
    static constexpr COLORREF kCallerColor = RGB(0, 128, 192);
    static constexpr COLORREF kCountdownColor = RGB(255, 128, 0);

    GalleryDialog();
    ~GalleryDialog();

    // Runs the dialog; `steps` run one by one whenever the dialog's thread
    // is idle with the dialog in front, the last one ends it.
    INT_PTR Run(std::vector<std::function<void(HWND)>> steps);

    int Count(int id, WORD code) const;
    HWND Dialog() const { return dialog_; }

private:
    static INT_PTR CALLBACK Proc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
    INT_PTR OnInitDialog(HWND dialog);
    INT_PTR OnColor(HDC dc, HWND control);

    HWND dialog_ = nullptr;
    HBRUSH windowBrush_ = nullptr;
    std::vector<Command> commands_;
};

}  // namespace nimbrel::test
