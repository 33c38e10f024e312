// The parent window of the list view and picker suites: it records what its
// controls send it (measure and draw requests, notifications) and answers
// as the program's lists do: a fixed row height, and owner-drawn rows as
// two text lines, the first in bold, under the highlight when selected.
#pragma once

#include <string>
#include <vector>

#include "windows.h"
#include "commctrl.h"

namespace nimbrel::test {

struct MeasureRequest {
    UINT ctlType;
    UINT ctlId;
};

struct DrawRequest {
    DRAWITEMSTRUCT item;
};

struct Notice {
    UINT_PTR from;
    UINT code;
    int item;          // iItem of list view notices
    POINT action;      // ptAction of NM_CLICK
    UINT oldState;     // of LVN_ITEMCHANGED
    UINT newState;
    SYSTEMTIME time;   // of DTN_DATETIMECHANGE
    DWORD flags;
};

class ListHost {
public:
    // A visible top-level window filling the screen's client area, in front.
    ListHost();
    ~ListHost();
    ListHost(const ListHost&) = delete;
    ListHost& operator=(const ListHost&) = delete;

    HWND Window() const { return hwnd_; }
    // A child control of the host.
    HWND AddControl(LPCWSTR className, DWORD style, int id, RECT rect) const;

    // Handles every message waiting (painting included) and composes the screen.
    static void Settle();

    UINT itemHeight = 40;  // the answer to WM_MEASUREITEM
    std::vector<MeasureRequest> measures;
    std::vector<DrawRequest> draws;
    std::vector<Notice> notices;
    // The lines drawn for item i are lines[i].first and lines[i].second.
    std::vector<std::pair<std::u16string, std::u16string>> lines;
    HICON icon = nullptr;  // drawn at the left of every owner-drawn row

    std::vector<Notice> NoticesOf(UINT code) const;

private:
    static LRESULT CALLBACK Procedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
    void DrawItem(const DRAWITEMSTRUCT& item) const;

    HWND hwnd_ = nullptr;
    HFONT bold_ = nullptr;
    HFONT normal_ = nullptr;
};

// Makes sure the classes of the list view and the picker are registered, as
// a program does.
void RegisterControlClasses();

// An icon of one colour with a transparent one-pixel border.
HICON MakeIcon(int size, COLORREF color);

}  // namespace nimbrel::test
