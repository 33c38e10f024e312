/*
 * Gives dialogs their place on the screen and their fonts.
 */
#include "controls/PlatformDialog.h"

#include "controls/DialogAccess.h"
#include "display/Screen.h"

namespace nimbrel::controls {

RECT FillClientArea(HWND dialog, WORD templateId)
{
    SetDialogTemplateId(dialog, templateId);
    const RECT client = display::Layout().client;
    MoveWindow(dialog, client.left, client.top, client.right - client.left, client.bottom - client.top, FALSE);
    return client;
}

HFONT MakeFont(int height, LONG weight)
{
    LOGFONTW logFont{};
    // A negative lfHeight asks for the character height without internal leading; a positive one
    // would mean the cell height.
    logFont.lfHeight = -height;
    logFont.lfWeight = weight;
    return CreateFontIndirectW(&logFont);
}

}  // namespace nimbrel::controls
