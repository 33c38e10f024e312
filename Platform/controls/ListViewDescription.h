// What automation and tests read of a list view: its items' labels and
// whether each is selected.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "winbase.h"
#include "wingdi.h"
#include "winnls.h"
#include "winuser.h"

namespace nimbrel::controls {

struct ListViewItemDescription {
    std::u16string text;
    bool selected = false;
};

// The items of a list view window, read on the window's own thread (the
// call is a sent message); nothing for a window that is not a list view.
std::optional<std::vector<ListViewItemDescription>> DescribeListView(HWND window);

// The private message behind DescribeListView: lParam points at the vector
// to fill. It only works within the process.
inline constexpr UINT kDescribeListViewMessage = 0x1000 + 0xF0;

}  // namespace nimbrel::controls
