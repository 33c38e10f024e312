// Dialog 600: one line of text under a prompt, confirmed with the OK soft key
// (which is greyed while the field is empty) or given up with Cancel. The
// Back key deletes in the field.
//
// The caller constructs the object, runs dialog 600 modally with it
// (RunModalDialog) and, when that ended with IDOK, reads Text().
#pragma once

#include "app/framework/MenuBarDialog.h"
#include "windows.h"

class TextEntryDialog : public MenuBarDialog {
public:
    // Characters of the text, the terminator included.
    static constexpr int TextCapacity = 260;

    // The prompt is string `promptId` of the resource library; `numeric`
    // starts the field in the number input mode; the initial text (at most
    // 259 characters of it) is in the field when the dialog opens.
    TextEntryDialog(UINT promptId, bool numeric, LPCWSTR initialText);
    ~TextEntryDialog() override;

    // The text confirmed with OK; the initial text until then.
    LPCWSTR Text() const { return text_; }

private:
    void OnInitDialog() override;
    bool OnCommand(WPARAM wParam) override;
    void OnSize() override;
    void OnTextChanged();
    void OnOk();

    HWND edit_ = nullptr;
    UINT promptId_;
    bool numeric_;
    WCHAR text_[TextCapacity] = {};
};
