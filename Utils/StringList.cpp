// FillListFromStringTable: a list box filled with a range of a module's
// strings, one entry per string id.
#include "Exports.h"

namespace {

// The stored text of the string, read in place; an empty text for a string
// the module does not have, so that every id still takes its own entry and
// the entries keep the positions the caller selects by.
LPCWSTR StoredString(HINSTANCE module, UINT id)
{
    const WCHAR* text = nullptr;
    LoadStringW(module, id, reinterpret_cast<LPWSTR>(&text), 0);
    return text ? text : u"";
}

void AddStrings(HWND listBox, HINSTANCE module, UINT firstId, UINT lastId)
{
    if (firstId > lastId)
        return;
    // Counted so that a last id at the top of the range still ends the loop.
    for (UINT id = firstId;; ++id) {
        SendMessageW(listBox, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(StoredString(module, id)));
        if (id == lastId)
            return;
    }
}

}  // namespace

void WINAPI FillListFromStringTable(
    HWND listBox, HINSTANCE module, UINT firstStringId, UINT lastStringId, int selectIndex)
{
    AddStrings(listBox, module, firstStringId, lastStringId);
    if (selectIndex != -1)
        SendMessageW(listBox, LB_SETCURSEL, static_cast<WPARAM>(selectIndex), 0);
}
