#include "app/ResourceString.h"

#include "app/AppGlobals.h"

LPCWSTR ResourceString(UINT id)
{
    // A null module would be the program itself, which holds no strings.
    if (!App.ResourceLibrary)
        return nullptr;
    const WCHAR* text = nullptr;
    // An empty string has length 0 but a pointer; a missing one has none.
    LoadStringW(App.ResourceLibrary, id, reinterpret_cast<LPWSTR>(&text), 0);
    return text;
}
