// The message box: a full-screen dialog with the text beside an icon and
// the answers on the soft keys. The Action key gives the default answer
// (MB_DEFBUTTON*), Back the cancelling one (Cancel, No, or OK when OK is the
// only answer). It runs its own loop on the calling thread and takes the
// keys while it is in front, so a worker thread may show one over a window
// of the user-interface thread.
#pragma once

#include <string>
#include <vector>

#include "winbase.h"
#include "wingdi.h"
#include "winuser.h"

namespace nimbrel::controls {

class MessageBoxDialog {
public:
    MessageBoxDialog(LPCWSTR text, LPCWSTR caption, UINT type);
    ~MessageBoxDialog();
    MessageBoxDialog(const MessageBoxDialog&) = delete;
    MessageBoxDialog& operator=(const MessageBoxDialog&) = delete;

    // The answer, or 0 when the box could not be shown.
    int Run(HWND owner);

    struct Answer {
        int id;
        std::u16string label;
    };
    // The answers of a box type in the platform's button order (which
    // MB_DEFBUTTON* counts in), the two on the soft keys, the default answer
    // and the one Back gives.
    static std::vector<Answer> AnswersOf(UINT type);
    static std::vector<Answer> SoftKeysOf(UINT type);
    static int DefaultAnswer(UINT type);
    static int BackAnswer(UINT type);

private:
    static INT_PTR CALLBACK Proc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
    INT_PTR OnInitDialog(HWND dialog);
    INT_PTR OnCommand(HWND dialog, WORD id);
    INT_PTR OnKeyDown(HWND dialog, WPARAM key);
    void OnPaint(HWND dialog);
    void DrawIcon(HDC dc, const RECT& box) const;

    std::u16string text_;
    std::u16string caption_;
    UINT type_;
    std::vector<Answer> answers_;
    std::vector<Answer> softKeys_;
    HFONT font_ = nullptr;
};

}  // namespace nimbrel::controls
