/*
 * Finds a dialog template in the resource library and runs it modally with the given object as its
 * initialisation parameter. The call returns after the dialog has ended, so the object can be a
 * local variable of the caller.
 */
#include "app/framework/ModalDialog.h"

#include "app/AppGlobals.h"

namespace {

constexpr INT_PTR NoDialog = -1;

}  // namespace

INT_PTR RunModalDialog(HWND owner, UINT templateId, DialogBase& dialog)
{
    // Without the library the lookup would search the executable, which
    // holds no dialogs.
    if (!App.ResourceLibrary)
        return NoDialog;
    const HRSRC found = FindResourceW(App.ResourceLibrary, MAKEINTRESOURCEW(templateId), RT_DIALOG);
    if (!found)
        return NoDialog;
    const HGLOBAL loaded = LoadResource(App.ResourceLibrary, found);
    // When LoadResource fails with null, LockResource yields null too, so one check covers both.
    const auto* dialogTemplate = static_cast<LPCDLGTEMPLATEW>(LockResource(loaded));
    if (!dialogTemplate)
        return NoDialog;
    return DialogBoxIndirectParamW(
        App.Instance, dialogTemplate, owner, DialogProcThunk, reinterpret_cast<LPARAM>(&dialog));
}
