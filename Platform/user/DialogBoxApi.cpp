// Modal and modeless dialogs and the modal loop.
#include "winbase.h"
#include "winuser.h"

#include "resources/Templates.h"
#include "user/ApiGuard.h"
#include "user/DialogCreation.h"
#include "user/DialogState.h"
#include "user/MessageRetrieval.h"
#include "user/ThreadQueue.h"
#include "user/Window.h"
#include "user/WindowTable.h"

using namespace nimbrel;
using namespace nimbrel::user;

namespace {

// Runs the dialog's loop until EndDialog (from any thread) or until the
// dialog is gone. Every other window of the thread keeps working: its
// timers fire, and what other threads send it is served. A quit message
// ends the loop and is posted again for the loop outside.
void RunModalLoop(HWND dialog)
{
    Lock lock(UserMutex());
    FetchOptions options;
    options.stop = [dialog] {
        const auto window = WindowTable::Get().Find(dialog);
        return !window || !window->dialog || window->dialog->ended;
    };
    for (;;) {
        MSG message;
        const FetchResult result = FetchMessage(lock, message, options);
        if (result == FetchResult::Stopped)
            return;
        if (result == FetchResult::Quit || message.message == WM_QUIT) {
            lock.unlock();
            PostQuitMessage(static_cast<int>(message.wParam));
            return;
        }
        lock.unlock();
        if (!IsDialogMessageW(dialog, &message)) {
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
        lock.lock();
    }
}

INT_PTR RunModal(const resources::DialogTemplate& dialogTemplate, DialogRequest request)
{
    if (request.owner && !IsWindow(request.owner)) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return 0;
    }
    request.modal = true;
    const HWND dialog = CreateDialogFromTemplate(dialogTemplate, request);
    if (!dialog)
        return -1;
    INT_PTR result = 0;
    if (DialogEnded(dialog, &result)) {
        // Ended while it was made: it never shows.
        DestroyWindow(dialog);
        return result;
    }
    // The owner's top-level window (the owner may be a control) is disabled
    // while the dialog runs.
    const HWND ownerTop = request.owner ? GetAncestor(request.owner, GA_ROOT) : nullptr;
    const bool disableOwner = ownerTop && ownerTop != dialog && IsWindowEnabled(ownerTop);
    if (disableOwner)
        EnableWindow(ownerTop, FALSE);
    ShowWindow(dialog, SW_SHOWNORMAL);
    RunModalLoop(dialog);
    DialogEnded(dialog, &result);
    // Enabled again before the dialog goes, so the activation returns to it.
    if (disableOwner)
        EnableWindow(ownerTop, TRUE);
    if (IsWindow(dialog))
        DestroyWindow(dialog);
    return result;
}

DialogRequest Request(HINSTANCE instance, HWND owner, DLGPROC proc, LPARAM param, WORD templateId)
{
    DialogRequest request;
    request.instance = instance;
    request.owner = owner;
    request.proc = proc;
    request.param = param;
    request.templateId = templateId;
    return request;
}

WORD TemplateIdOf(LPCWSTR name)
{
    return IS_INTRESOURCE(name) ? static_cast<WORD>(reinterpret_cast<ULONG_PTR>(name)) : 0;
}

}  // namespace

INT_PTR WINAPI DialogBoxParamW(
    HINSTANCE instance, LPCWSTR templateName, HWND owner, DLGPROC dialogProc, LPARAM initParam)
{
    return Guarded<INT_PTR>(-1, [&]() -> INT_PTR {
        const auto dialogTemplate = LoadDialogTemplate(instance, templateName);
        if (!dialogTemplate)
            return -1;
        return RunModal(*dialogTemplate, Request(instance, owner, dialogProc, initParam, TemplateIdOf(templateName)));
    });
}

INT_PTR WINAPI DialogBoxIndirectParamW(
    HINSTANCE instance, LPCDLGTEMPLATEW dialogTemplate, HWND owner, DLGPROC dialogProc, LPARAM initParam)
{
    return Guarded<INT_PTR>(-1, [&]() -> INT_PTR {
        const auto parsed = ReadDialogTemplate(dialogTemplate);
        if (!parsed)
            return -1;
        return RunModal(
            *parsed, Request(instance, owner, dialogProc, initParam, resources::DialogIdAt(dialogTemplate)));
    });
}

HWND WINAPI CreateDialogParamW(
    HINSTANCE instance, LPCWSTR templateName, HWND owner, DLGPROC dialogProc, LPARAM initParam)
{
    return Guarded<HWND>(nullptr, [&]() -> HWND {
        const auto dialogTemplate = LoadDialogTemplate(instance, templateName);
        if (!dialogTemplate)
            return nullptr;
        return CreateDialogFromTemplate(
            *dialogTemplate, Request(instance, owner, dialogProc, initParam, TemplateIdOf(templateName)));
    });
}

HWND WINAPI CreateDialogIndirectParamW(
    HINSTANCE instance, LPCDLGTEMPLATEW dialogTemplate, HWND owner, DLGPROC dialogProc, LPARAM initParam)
{
    return Guarded<HWND>(nullptr, [&]() -> HWND {
        const auto parsed = ReadDialogTemplate(dialogTemplate);
        if (!parsed)
            return nullptr;
        return CreateDialogFromTemplate(
            *parsed, Request(instance, owner, dialogProc, initParam, resources::DialogIdAt(dialogTemplate)));
    });
}

BOOL WINAPI EndDialog(HWND dialog, INT_PTR result)
{
    return Guarded<BOOL>(FALSE, [&]() -> BOOL {
        bool modal = false;
        {
            Lock lock(UserMutex());
            const auto window = WindowTable::Get().Find(dialog, true);
            if (!window)
                return FALSE;
            if (!window->dialog) {
                SetLastError(ERROR_WINDOW_NOT_DIALOG);
                return FALSE;
            }
            window->dialog->ended = true;
            window->dialog->result = result;
            modal = window->dialog->modal;
            // The dialog's thread may be waiting in its loop.
            window->queue->Wake();
        }
        // A modeless dialog is hidden; its owner destroys it.
        if (!modal)
            ShowWindow(dialog, SW_HIDE);
        return TRUE;
    });
}
