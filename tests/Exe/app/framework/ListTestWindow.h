// A small window of the program's kind for the framework's tests: a
// DialogBase bound through WindowProcThunk that fills the screen between the
// bars and shows one OwnerDrawListView (control 650) whose rows are given by
// the test, forwarding what the list needs as the program's windows do.
#pragma once

#include <string>
#include <vector>

#include "app/framework/DialogBase.h"
#include "app/framework/OwnerDrawListView.h"
#include "windows.h"

namespace nimbrel::test {

constexpr int TestListId = 650;

struct TestRow {
    std::u16string first;
    std::u16string second;
    bool dimmed = false;
};

struct ListOptions {
    bool smallIcons = false;
    bool noImageList = false;
    bool strikeOut = false;
    bool iconRight = false;
};

class TestList : public OwnerDrawListView {
public:
    explicit TestList(const ListOptions& options);

    HRESULT OnItemActivated(int index) override;
    HRESULT DrawItem(const DRAWITEMSTRUCT* request) override;

    // Appends a row, labelled with its first line.
    void Add(const TestRow& row);

    int IconSize() const { return IconWidth; }

    std::vector<TestRow> rows;
    // Drawn in every row when set; owned by the test.
    HICON icon = nullptr;
    std::vector<int> activated;
    std::vector<HRESULT> drawResults;
};

class ListTestWindow : public DialogBase {
public:
    // A visible top-level window in front, sized by the shell to the screen
    // between the caption and soft-key bars, with the list made in it.
    explicit ListTestWindow(const ListOptions& options = {});
    ~ListTestWindow() override;

    LRESULT ProcessMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam, bool& handled) override;

    HRESULT created = E_FAIL;
    TestList list;
};

// Handles every message waiting (painting included) and composes the screen.
void Settle();

// A square icon of one colour.
HICON MakeTestIcon(int size, COLORREF color);

}  // namespace nimbrel::test
