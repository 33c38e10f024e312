// The messages a dialog that shows one owner-drawn list hands to it: what
// every such dialog of the program does with them, in one place.
#pragma once

#include "app/framework/OwnerDrawListView.h"
#include "windows.h"

// Handles the dialog's messages that concern its list, control `listId`:
// WM_SETFOCUS passes the focus on to the list (0); WM_DRAWITEM and
// WM_MEASUREITEM of the list are drawn and measured (TRUE); WM_NOTIFY from
// the list is handled (0). False, with `result` untouched, for every other
// message and for those of other controls, which the dialog handles itself.
bool HandleListOwnerMessage(
    OwnerDrawListView& list, int listId, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result);
