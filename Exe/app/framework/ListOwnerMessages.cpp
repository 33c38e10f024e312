/*
 * Picks out the dialog messages that belong to its list and passes them to the list object. The
 * result is fixed by the message, so what DrawItem, MeasureItem and HandleNotify return does not
 * reach the dialog.
 */
#include "app/framework/ListOwnerMessages.h"

bool HandleListOwnerMessage(
    OwnerDrawListView& list, int listId, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result)
{
    switch (message) {
    case WM_SETFOCUS:
        if (list.ListWindow)
            SetFocus(list.ListWindow);
        result = 0;
        return true;
    case WM_DRAWITEM:
        // For both item messages wParam holds the identifier of the control that sent them.
        if (wParam != static_cast<WPARAM>(listId))
            return false;
        list.DrawItem(reinterpret_cast<const DRAWITEMSTRUCT*>(lParam));
        result = TRUE;
        return true;
    case WM_MEASUREITEM:
        if (wParam != static_cast<WPARAM>(listId))
            return false;
        list.MeasureItem(reinterpret_cast<MEASUREITEMSTRUCT*>(lParam));
        result = TRUE;
        return true;
    case WM_NOTIFY: {
        const auto* notification = reinterpret_cast<const NMHDR*>(lParam);
        if (!notification || notification->idFrom != static_cast<UINT_PTR>(listId))
            return false;
        list.HandleNotify(notification);
        result = 0;
        return true;
    }
    default:
        return false;
    }
}
