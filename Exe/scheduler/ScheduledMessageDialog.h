// Dialog 609: one scheduled text, its recipients and its sending time. The
// recipients change the message at once; the text and the time only when the
// dialog ends with OK, after the checks (a body, a recipient, a time ahead
// of now and at least a minute away from every other scheduled text). The
// message's modified flag then tells its Edit whether to save.
#pragma once

#include "aygshell.h"

#include "app/framework/DialogBase.h"
#include "scheduler/ScheduledMessageList.h"
#include "windows.h"

class ScheduledMessage;

class ScheduledMessageDialog : public DialogBase {
public:
    // Seconds that must lie between two scheduled texts.
    static constexpr LONG MinimumSpacingSeconds = 60;

    // The message is not owned; without one the dialog closes at once.
    explicit ScheduledMessageDialog(ScheduledMessage* message);
    ~ScheduledMessageDialog() override;

    LRESULT ProcessMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam, bool& handled) override;

private:
    void OnInitDialog();
    HRESULT Initialize();
    // False for the commands the dialog leaves to the platform.
    bool OnCommand(WPARAM wParam);
    HRESULT OnAddRecipient();
    void OnRemoveRecipients();
    void OnClearText();
    void OnOk();
    HRESULT CheckAndApply();
    HRESULT CheckTime(const DateTime& time);
    // Control 651 shows the recipients' names, or that there are none.
    HRESULT ShowRecipients();
    // OK only with a body and a recipient; the counter shows the length.
    void UpdateControls();
    void OnInitMenuPopup(HMENU menu);
    // The Back key goes to the focused field; false for other hot keys.
    bool OnHotKey(WPARAM wParam, LPARAM lParam);
    void OnSize();
    void OnDestroy();
    void ShowInformation(LPCWSTR text);

    ScheduledMessage* message_;
    HWND menuBar_ = nullptr;
    HWND body_ = nullptr;
    HWND recipients_ = nullptr;
    SHACTIVATEINFO activation_{};
    // The other stored texts, for the spacing check; loaded once.
    ScheduledMessageList others_;
};
