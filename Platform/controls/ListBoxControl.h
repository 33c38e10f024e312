// The list box ("LISTBOX"): entries of text with a value each, one of them
// selected. Up and Down move the selection while it can move and leave the
// list at its ends; the Action key picks the selected entry (LBN_DBLCLK with
// LBS_NOTIFY, else the dialog's OK). Stepped by an up-down control it is the
// device's spinner (see SpinnerLink.h).
#pragma once

#include <string>
#include <vector>

#include "controls/ControlWindow.h"

namespace nimbrel::controls {

// Platform dialogs draw a sign before each entry, chosen by the entry's
// value: wParam TRUE turns the signs on.
inline constexpr UINT kEntrySignsMessage = 0x03F3;
enum class EntrySign : LPARAM { None = 0, Folder = 1, Up = 2, File = 3 };

class ListBoxControl : public ControlWindow {
public:
    explicit ListBoxControl(HWND hwnd) : ControlWindow(hwnd) {}

    LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

protected:
    void Paint(HDC dc, const RECT& client) override;
    void Describe(ControlDescription& description) override;

private:
    struct Item {
        std::u16string text;
        LPARAM data = 0;
    };

    int Count() const { return static_cast<int>(items_.size()); }
    bool IsValid(WPARAM index) const { return static_cast<int>(index) >= 0 && static_cast<int>(index) < Count(); }
    bool IsSpinner() const { return spinner_ && IsWindow(spinner_); }
    bool SpinnerFocused() const;

    LRESULT OnAddString(LPCWSTR text);
    LRESULT OnInsertString(WPARAM index, LPCWSTR text);
    LRESULT OnDeleteString(WPARAM index);
    LRESULT OnResetContent();
    LRESULT OnSetCurSel(WPARAM index);
    LRESULT OnGetText(WPARAM index, LPWSTR buffer) const;
    LRESULT OnFindString(WPARAM start, LPCWSTR text, bool exact) const;
    LRESULT OnSetItemData(WPARAM index, LPARAM data);
    LRESULT OnGetDlgCode(const MSG* message) const;
    LRESULT OnKeyDown(UINT key);
    LRESULT Step(int delta, bool wrap);

    // Selects `index` (-1 for none) and keeps it in view; with `byUser` the
    // parent hears of it (LBN_SELCHANGE, when the style asks for it).
    void Select(int index, bool byUser);
    int ItemHeight() const;
    int VisibleRows() const;
    void KeepInView();
    void NotifyIfAsked(WORD code) const;

    void PaintList(HDC dc, const RECT& client, bool focused);
    void PaintSpinner(HDC dc, const RECT& client, bool focused);

    std::vector<Item> items_;
    int selected_ = -1;
    int top_ = 0;
    int itemHeight_ = 0;  // LB_SETITEMHEIGHT; 0 follows the font
    HWND spinner_ = nullptr;
    bool signs_ = false;
};

}  // namespace nimbrel::controls
