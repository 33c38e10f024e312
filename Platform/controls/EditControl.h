// The edit field ("EDIT"): one line, or several wrapped at words with
// ES_MULTILINE; a caret; typing through WM_CHAR and the keypad (digits in the
// numbers input mode, letters cycled per key in the spelling mode); a limit
// no typed character passes; EN_CHANGE to the parent after every change of
// the content, also by WM_SETTEXT.
//
// The Back key: the shell hands an overridden Back key to the focused window
// as WM_HOTKEY with VK_TBACK (0x1B) in the high word of lParam (the low word
// holds the modifiers; MOD_KEYUP marks the release, which does nothing). The
// field then deletes the character before the caret and returns TRUE, or
// returns FALSE when there was nothing to delete (an empty field, the caret
// at the start, a read-only field), so that the shell can take its default
// Back action instead. WM_KEYDOWN with VK_BACK deletes the same way.
#pragma once

#include "controls/ControlWindow.h"
#include "controls/EditBuffer.h"
#include "controls/EditLayout.h"
#include "controls/MultiTap.h"

namespace nimbrel::controls {

class EditControl : public ControlWindow {
public:
    explicit EditControl(HWND hwnd) : ControlWindow(hwnd) {}

    LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

protected:
    void Paint(HDC dc, const RECT& client) override;
    void Describe(ControlDescription& description) override;
    void OnFocusChanged(bool focused) override;

private:
    bool IsMultiLine() const { return (Style() & ES_MULTILINE) != 0; }
    bool IsReadOnly() const { return (Style() & ES_READONLY) != 0; }
    bool IsPassword() const { return (Style() & ES_PASSWORD) != 0; }
    // What the field shows: the text, or one mask character per unit.
    std::u16string Shown() const;
    RECT TextArea(const RECT& client, bool focused) const;

    LRESULT OnCreate(const CREATESTRUCTW* create);
    LRESULT OnSetText(LPCWSTR text);
    LRESULT OnGetText(WPARAM capacity, LPWSTR buffer) const;
    LRESULT OnGetSel(DWORD* start, DWORD* end) const;
    LRESULT OnSetSel(WPARAM start, LPARAM end);
    LRESULT OnReplaceSel(LPCWSTR text);
    LRESULT OnSetReadOnly(bool readOnly);
    LRESULT OnSetInputMode(LPARAM mode);
    LRESULT OnGetDlgCode(const MSG* message);
    LRESULT OnKeyDown(UINT key);
    LRESULT OnChar(char16_t character);
    LRESULT OnHotKey(LPARAM lParam);
    LRESULT OnLineCount();

    // Keys of the phone's keypad: digits, star and pound.
    bool IsKeypadKey(UINT key) const;
    void TypeKeypadKey(UINT key);
    bool TypeText(std::u16string_view text);
    bool DeleteBeforeCaret();
    void MoveVertically(bool up);
    void LeaveField(bool backwards);
    void CommitTap();

    // After every change of the content.
    void Changed();
    // After a move of the caret or the selection.
    void Moved();
    void MirrorWindowText();
    // Lays the text out for the current size in a context of the window.
    void LayOut(HDC dc, const RECT& area);

    EditBuffer buffer_;
    EditLayout layout_;
    MultiTap tap_;
    std::size_t tapPosition_ = 0;   // where the pending tap's character is
    int inputMode_ = IM_SPELL;
    char16_t swallowChar_ = 0;      // the WM_CHAR of a key handled as it went down
    char16_t passwordChar_ = u'*';
    bool caretPlaced_ = false;      // the caret was put somewhere since the last WM_SETTEXT
    bool modified_ = false;
    bool scrollToCaret_ = true;
    int scrollX_ = 0;               // single line: the hidden width at the left
    std::size_t firstLine_ = 0;     // multi-line: the first line shown
};

}  // namespace nimbrel::controls
