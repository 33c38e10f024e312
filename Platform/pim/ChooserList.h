// The contact chooser's list: one row of two lines per entry, the name on
// top and the number below with a letter for its kind (m, h, w), the chosen
// row filled in the highlight colour and kept in view, a mark at the right
// edge showing where the rows shown are in a longer list, and a text of its
// own when there are no rows. It only shows: the chooser dialog decides the
// rows and the selection and sends them with the messages below.
#pragma once

#include <string>
#include <vector>

#include "controls/ControlWindow.h"

namespace nimbrel::pim {

struct ChooserRow {
    std::u16string name;
    std::u16string number;  // empty for a row that stands for a whole contact
    char16_t kind = 0;      // u'm', u'h', u'w', or 0
};

// The list's class, registered by RegisterChooserList (false when it cannot
// be, the error in GetLastError).
inline constexpr char16_t kChooserListClass[] = u"pim_chooserlist";
bool RegisterChooserList();

// lParam: a const std::vector<ChooserRow>* (copied); wParam: the selected
// row, (WPARAM)-1 for none.
inline constexpr UINT kSetRowsMessage = WM_USER + 1;
// wParam: the selected row, (WPARAM)-1 for none.
inline constexpr UINT kSetSelectionMessage = WM_USER + 2;
// lParam: the text shown when there are no rows (LPCWSTR, copied).
inline constexpr UINT kSetEmptyTextMessage = WM_USER + 3;
// wParam: the font of the names (HFONT); the window font is the numbers'.
inline constexpr UINT kSetNameFontMessage = WM_USER + 4;

class ChooserList : public controls::ControlWindow {
public:
    explicit ChooserList(HWND hwnd) : ControlWindow(hwnd) {}

    LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

protected:
    void Paint(HDC dc, const RECT& client) override;
    void Describe(controls::ControlDescription& description) override;

private:
    int Count() const { return static_cast<int>(rows_.size()); }
    void Select(WPARAM row);
    int RowHeight() const;
    int VisibleRows() const;
    void KeepInView();

    void PaintRow(HDC dc, const ChooserRow& row, const RECT& box, bool selected);
    void PaintEmpty(HDC dc, const RECT& client);
    void PaintScrollMark(HDC dc, const RECT& client);

    std::vector<ChooserRow> rows_;
    int selected_ = -1;
    int top_ = 0;
    std::u16string emptyText_;
    HFONT nameFont_ = nullptr;
};

}  // namespace nimbrel::pim
