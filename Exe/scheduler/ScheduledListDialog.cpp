/*
 * Shows the scheduled texts and carries out the commands on them. Initialize builds the window,
 * loads messages_ and hands it to listView_, whose rows keep pointers into it. Every command that
 * changes a text ends in Reschedule, which runs the scheduler over messages_ and refills the rows,
 * so a message pointer taken from a row must not be used after that call. Activating a row comes
 * back from the list as ScheduledItemMessage, and a change of the device's time as
 * TimeChangedMessage.
 */
#include "scheduler/ScheduledListDialog.h"

#include "strsafe.h"

#include "app/AppGlobals.h"
#include "app/ResourceString.h"
#include "app/WindowMessages.h"
#include "app/framework/ControlLayout.h"
#include "app/framework/DialogSetup.h"
#include "app/framework/ListOwnerMessages.h"
#include "app/framework/ModalDialog.h"
#include "app/framework/PlatformType.h"
#include "app/framework/WaitCursor.h"
#include "resources/resource.h"
#include "scheduler/Scheduler.h"

namespace {

constexpr LPCWSTR TimeStateKey = u"System\\State\\DateTime";
constexpr LPCWSTR TimeStateValue = u"Time";
constexpr std::size_t MessageCapacity = 256;

void ShowTooMany(HWND owner)
{
    WCHAR text[MessageCapacity] = {};
    const LPCWSTR format = ResourceString(IDS_ERR_TOO_MANY);
    // Without the resource text, the bare format still shows the limit, here 10.
    StringCchPrintfW(text, MessageCapacity, format ? format : u"%d", ScheduledListDialog::MaxMessages);
    MessageBoxW(owner, text, App.MainWindow.Settings.AppTitle.get(), MB_OK | MB_ICONINFORMATION);
}

}  // namespace

ScheduledListDialog::ScheduledListDialog() = default;

ScheduledListDialog::~ScheduledListDialog() = default;

LRESULT ScheduledListDialog::ProcessMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam, bool& handled)
{
    const LRESULT unhandled = DialogBase::ProcessMessage(window, message, wParam, lParam, handled);
    const bool baseHandled = handled;
    // Set in advance so that the cases below can simply return. The base class's answer is put
    // back at the end for messages that no case takes, including commands that OnCommand declines.
    handled = true;
    if (LRESULT result = 0; HandleListOwnerMessage(listView_, IDC_LIST, message, wParam, lParam, result))
        return result;
    switch (message) {
    case WM_INITDIALOG:
        OnInitDialog();
        return 0;
    case WM_COMMAND:
        if (OnCommand(wParam))
            return 0;
        break;
    case ScheduledItemMessage:
        return OnEdit();
    case TimeChangedMessage:
        // Redrawing is enough, because a row works out its time line and whether it is past each
        // time it is drawn.
        InvalidateRect(listView_.ListWindow, nullptr, TRUE);
        return 0;
    case WM_INITMENUPOPUP:
        OnInitMenuPopup(reinterpret_cast<HMENU>(wParam));
        return 0;
    case WM_SIZE:
        OnSize();
        return 0;
    case WM_DESTROY:
        OnDestroy();
        return 0;
    default:
        break;
    }
    handled = baseHandled;
    return unhandled;
}

void ScheduledListDialog::OnInitDialog()
{
    // A start that fails halfway needs no cleanup here: OnDestroy releases only the handles that
    // were set.
    if (FAILED(Initialize())) {
        EndDialog(Window, IDCANCEL);
        return;
    }
    SetFocus(listView_.ListWindow);
}

HRESULT ScheduledListDialog::Initialize()
{
    MakeFullScreen(Window);
    if (const HRESULT made = CreateMenuBar(Window, App.ResourceLibrary, IDR_MENUBAR_SCHEDULED, &menuBar_, false);
        FAILED(made))
        return made;
    if (const HRESULT made = listView_.CreateListControl(Window, IDC_LIST, 0); FAILED(made))
        return made;
    // The messages must be loaded before the list is filled, since the rows point straight at
    // them.
    messages_.Reload();
    if (const HRESULT filled = listView_.FillList(messages_, nullptr); FAILED(filled))
        return filled;
    return RegistryNotifyWindow(HKEY_LOCAL_MACHINE, TimeStateKey, TimeStateValue, Window, TimeChangedMessage, 0,
        nullptr, &timeNotification_);
}

bool ScheduledListDialog::OnCommand(WPARAM wParam)
{
    switch (LOWORD(wParam)) {
    case IDM_NEW:
        OnNew();
        return true;
    case IDM_DELETE:
        OnDelete();
        return true;
    case IDM_DELETE_ALL:
        OnDeleteAll();
        return true;
    case IDOK:
        // The phone's left soft key is New; only the Pocket PC's OK button
        // closes the list.
        if (GetPlatformType() == PlatformPocketPC)
            EndDialog(Window, IDOK);
        return true;
    case IDCANCEL:
        EndDialog(Window, IDCANCEL);
        return true;
    default:
        return false;
    }
}

HRESULT ScheduledListDialog::OnNew()
{
    ScheduledMessage message;
    // Checked before the editor opens: with 9 rows a tenth text can still be written, with 10 the
    // user gets the message instead.
    if (listView_.ItemCount() >= MaxMessages) {
        ShowTooMany(Window);
        return E_FAIL;
    }
    if (const HRESULT edited = message.Edit(Window); FAILED(edited))
        return edited;
    // This message is a local object outside messages_, so its key name survives the reload and
    // needs no copy, unlike in OnEdit.
    return Reschedule(message.KeyName());
}

HRESULT ScheduledListDialog::OnEdit()
{
    if (listView_.GetSelectedIndex() < 0)
        return E_FAIL;
    ScheduledMessage* message = listView_.SelectedMessage();
    if (!message)
        return E_OUTOFMEMORY;
    if (const HRESULT edited = message->Edit(Window); FAILED(edited))
        return edited;
    // The reload destroys the message, so its key name is copied first.
    WCHAR keyName[ScheduledMessage::KeyNameCapacity] = {};
    StringCchCopyW(keyName, ScheduledMessage::KeyNameCapacity, message->KeyName());
    return Reschedule(keyName);
}

HRESULT ScheduledListDialog::OnDelete()
{
    ScheduledMessage* message = listView_.SelectedMessage();
    if (!message)
        return E_FAIL;
    // After a failed deletion the rows stay as they are, still pointing at the loaded messages.
    if (const HRESULT deleted = message->Delete(); FAILED(deleted))
        return deleted;
    return Reschedule(nullptr);
}

HRESULT ScheduledListDialog::OnDeleteAll()
{
    {
        const WaitCursor waiting;
        // The results are not looked at, so one failed deletion does not keep the others from
        // being tried.
        for (std::size_t i = 0; i < messages_.Count(); ++i)
            messages_.At(i).Delete();
    }
    return Reschedule(nullptr);
}

HRESULT ScheduledListDialog::Reschedule(LPCWSTR selectKeyName)
{
    // Until FillList has run, the rows point at messages that the reload replaced. It therefore
    // follows at once, even when the registration failed, and the registration's result is kept
    // for the caller.
    const HRESULT scheduled = ScheduleNextWakeUp(messages_);
    listView_.FillList(messages_, selectKeyName);
    return scheduled;
}

void ScheduledListDialog::OnInitMenuPopup(HMENU menu)
{
    listView_.EnableForSelection(menu, {IDM_DELETE});
    EnableMenuItem(menu, IDM_DELETE_ALL, MF_BYCOMMAND | (listView_.ItemCount() > 0 ? MF_ENABLED : MF_GRAYED));
}

void ScheduledListDialog::OnSize()
{
    // The window can be resized before its list exists, as Initialize makes it full screen first.
    if (listView_.ListWindow)
        LayoutControl(Window, IDC_LIST, LayoutMode::Fill);
}

void ScheduledListDialog::OnDestroy()
{
    // The notification is closed while its target window still exists. Clearing both handles makes
    // a second call do nothing.
    if (timeNotification_) {
        RegistryCloseNotification(timeNotification_);
        timeNotification_ = nullptr;
    }
    if (menuBar_) {
        DestroyWindow(menuBar_);
        menuBar_ = nullptr;
    }
}

INT_PTR RunScheduledListDialog(HWND owner)
{
    ScheduledListDialog dialog;
    return RunModalDialog(owner, IDD_SCHEDULED, dialog);
}
