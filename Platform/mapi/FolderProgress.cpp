/*
 * Keeps a progress dialog alive on the same thread that does a long deletion. Show creates the
 * dialog and disables the owner's top-level window; the work then calls Advance after each batch,
 * which updates the bar and count and pumps the thread's messages. A cancel key handled during
 * that pumping reaches Proc, which sets cancelled_, and the same Advance reports it to the work.
 * The destructor closes the dialog, so the owner is enabled again however the work ends.
 */
#include "mapi/FolderProgress.h"

#include <algorithm>
#include <string>

#include "commctrl.h"

#include "controls/ControlPaint.h"
#include "controls/DialogAccess.h"
#include "controls/DialogTemplate.h"
#include "controls/PlatformDialog.h"
#include "display/Screen.h"
#include "user/IdleWork.h"
#include "user/SoftKeys.h"
#include "user/UserLock.h"

namespace nimbrel::mapi {
namespace {

using controls::MakeFont;
using controls::Scale;

// The ids start at 100 to stay clear of the standard button ids such as IDCANCEL (2), which Proc
// looks for in WM_COMMAND.
enum : WORD {
    kStatusId = 100,
    kBarId = 101,
    kCountId = 102,
};

constexpr char16_t kTitle[] = u"Deleting messages";
// Enough for a screen's worth of keys and paints; the rest waits for the
// next batch.
constexpr int kMessagesPerServe = 64;

// std::to_string gives only ASCII digits for an unsigned value, so widening each char by a cast is
// exact: 128 becomes u"128".
std::u16string Number(ULONG value)
{
    std::u16string text;
    for (char c : std::to_string(value))
        text += static_cast<char16_t>(c);
    return text;
}

}  // namespace

FolderProgress::FolderProgress(std::u16string folderName, ULONG total)
    : folderName_(std::move(folderName)), total_(total)
{
}

FolderProgress::~FolderProgress()
{
    // The window goes first because its controls still use the fonts; WM_SETFONT does not pass
    // ownership, so they are deleted here.
    Close();
    if (font_)
        DeleteObject(font_);
    if (boldFont_)
        DeleteObject(boldFont_);
}

void FolderProgress::Show(HWND owner)
{
    if (dialog_ || !owner || !IsWindow(owner))
        return;
    controls::DialogTemplate dialogTemplate(WS_POPUP, kTitle);
    dialogTemplate.Add(controls::DialogTemplate::kStaticAtom, kStatusId, SS_CENTER | SS_NOPREFIX)
        .Add(PROGRESS_CLASSW, kBarId, 0)
        .Add(controls::DialogTemplate::kStaticAtom, kCountId, SS_CENTER | SS_NOPREFIX);
    // The object travels as the creation parameter and arrives in lParam of WM_INITDIALOG.
    // OnInitDialog runs before this call returns.
    const HWND dialog = CreateDialogIndirectParamW(
        nullptr, dialogTemplate.Get(), owner, &FolderProgress::Proc, reinterpret_cast<LPARAM>(this));
    if (!dialog)
        return;
    dialog_ = dialog;
    // Disabled as under a modal dialog: the owner's screen takes no keys
    // while its folder empties.
    ownerTop_ = GetAncestor(owner, GA_ROOT);
    // A window that is already disabled, for example under another modal dialog, is left alone and
    // not recorded, so Close does not enable it too early.
    if (ownerTop_ && IsWindowEnabled(ownerTop_)) {
        EnableWindow(ownerTop_, FALSE);
        ownerDisabled_ = true;
    }
    ShowWindow(dialog_, SW_SHOWNORMAL);
    // In front, so that the keys come to this thread.
    SetForegroundWindow(dialog_);
    // The focus goes to the dialog window itself, because Proc reads the Cancel soft key from
    // WM_KEYDOWN, which is sent to the focused window.
    SetFocus(dialog_);
}

bool FolderProgress::Advance(ULONG done)
{
    if (!dialog_)
        return true;
    // After a cancel the bar and count stay as they are; otherwise the count would overwrite
    // "Stopping". The clamp keeps a larger done in range: 12 of a total of 10 shows "10 of 10
    // deleted".
    if (!cancelled_) {
        SendDlgItemMessageW(dialog_, kBarId, PBM_SETPOS, static_cast<WPARAM>(std::min(done, total_)), 0);
        const std::u16string count = Number(std::min(done, total_)) + u" of " + Number(total_) + u" deleted";
        SetDlgItemTextW(dialog_, kCountId, count.c_str());
    }
    // Served before cancelled_ is read, so a Cancel pressed during the last batch stops the work
    // now and not one batch later.
    Serve();
    return !cancelled_;
}

void FolderProgress::Close()
{
    if (!dialog_)
        return;
    // Enabled again before the screen goes, so the activation returns to it.
    if (ownerDisabled_ && IsWindow(ownerTop_))
        EnableWindow(ownerTop_, TRUE);
    ownerDisabled_ = false;
    // The window may be gone already, since an owned window is destroyed along with its owner.
    if (IsWindow(dialog_))
        DestroyWindow(dialog_);
    dialog_ = nullptr;
    // Posted only once the dialog is gone: a quit posted while still serving would be taken out
    // again by the next Drain. Without this step the program's own loop would not see it.
    if (quit_)
        PostQuitMessage(quitCode_);
    quit_ = false;
}

// Drains twice, so one Advance handles at most 2 × 64 = 128 messages.
void FolderProgress::Serve()
{
    Drain();
    {
        // The inner block releases the user mutex before the second Drain dispatches to window
        // procedures.
        user::Lock lock(user::UserMutex());
        user::RunIdleWork(lock);
    }
    // The idle work may have added messages (a key pressed by the test hook).
    Drain();
}

void FolderProgress::Drain()
{
    MSG message;
    for (int served = 0; served < kMessagesPerServe; ++served) {
        // The null window takes messages for every window of this thread, not just the dialog, so
        // its other windows keep painting too.
        if (!PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE))
            return;
        // Kept for the program's own loop; the screen goes on being served
        // until the folder is empty.
        if (message.message == WM_QUIT) {
            quit_ = true;
            quitCode_ = static_cast<int>(message.wParam);
            continue;
        }
        // IsDialogMessageW turns Escape into the IDCANCEL command and dispatches what it handles,
        // so such a message must not be dispatched again below. The dialog is tested each time
        // because an earlier message may have destroyed it.
        if (IsWindow(dialog_) && IsDialogMessageW(dialog_, &message))
            continue;
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
}

INT_PTR CALLBACK FolderProgress::Proc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    // Some messages arrive before WM_INITDIALOG has supplied the object; they get the default
    // handling.
    auto* self = controls::DialogObject<FolderProgress>(dialog, message, lParam);
    if (!self)
        return FALSE;
    switch (message) {
    case WM_INITDIALOG:
        return self->OnInitDialog(dialog);
    case WM_COMMAND:
        // Back (the dialog manager's IDCANCEL) stops as Cancel does.
        if (LOWORD(wParam) != IDCANCEL)
            return FALSE;
        self->Cancel();
        return TRUE;
    case WM_KEYDOWN:
        if (wParam != VK_TSOFT2)
            return FALSE;
        self->Cancel();
        return TRUE;
    case WM_CTLCOLORSTATIC:
        return self->OnControlColor(reinterpret_cast<HDC>(wParam), reinterpret_cast<HWND>(lParam));
    case WM_PAINT:
        self->OnPaint();
        return TRUE;
    default:
        return FALSE;
    }
}

INT_PTR FolderProgress::OnInitDialog(HWND dialog)
{
    // Set here as well as in Show, because LayOut below already needs it while the dialog is still
    // being created.
    dialog_ = dialog;
    controls::FillClientArea(dialog, controls::kFolderProgressTemplateId);
    font_ = MakeFont(Scale(13), FW_NORMAL);
    boldFont_ = MakeFont(Scale(14), FW_BOLD);
    SendDlgItemMessageW(dialog, kStatusId, WM_SETFONT, reinterpret_cast<WPARAM>(boldFont_), FALSE);
    SendDlgItemMessageW(dialog, kCountId, WM_SETFONT, reinterpret_cast<WPARAM>(font_), FALSE);
    const std::u16string status = u"Emptying " + folderName_;
    SetDlgItemTextW(dialog, kStatusId, status.c_str());
    // The 32-bit form is used because PBM_SETRANGE holds its limits in 16 bits and would cut a
    // total above 65535.
    SendDlgItemMessageW(dialog, kBarId, PBM_SETRANGE32, 0, static_cast<LPARAM>(total_));
    SendDlgItemMessageW(dialog, kBarId, PBM_SETPOS, 0, 0);
    const std::u16string count = u"0 of " + Number(total_) + u" deleted";
    SetDlgItemTextW(dialog, kCountId, count.c_str());
    LayOut();
    user::SetSoftKeys(dialog, display::SoftKey{u"", false}, display::SoftKey{u"Cancel", true});
    // FALSE tells the dialog manager not to set the focus itself; Show does that.
    return FALSE;
}

// Places the three controls around the vertical middle. With a scale of one and a client area 240
// by 320, the middle is 160 and each control is 216 wide: the name spans 126 to 148, the bar 152
// to 168 and the count 174 to 194.
void FolderProgress::LayOut()
{
    RECT client{};
    GetClientRect(dialog_, &client);
    const int width = client.right - client.left;
    const int margin = Scale(12);
    const int middle = (client.bottom - client.top) / 2;
    MoveWindow(GetDlgItem(dialog_, kStatusId), margin, middle - Scale(34), width - 2 * margin, Scale(22), FALSE);
    MoveWindow(GetDlgItem(dialog_, kBarId), margin, middle - Scale(8), width - 2 * margin, Scale(16), FALSE);
    MoveWindow(GetDlgItem(dialog_, kCountId), margin, middle + Scale(14), width - 2 * margin, Scale(20), FALSE);
}

void FolderProgress::OnPaint()
{
    PAINTSTRUCT paint{};
    HDC dc = BeginPaint(dialog_, &paint);
    if (!dc)
        return;
    RECT client{};
    GetClientRect(dialog_, &client);
    controls::FillSolid(dc, client, GetSysColor(COLOR_STATIC));
    DrawEnvelope(dc);
    EndPaint(dialog_, &paint);
}

void FolderProgress::DrawEnvelope(HDC dc) const
{
    // A letter above the folder's name: what is going away.
    RECT status{};
    GetWindowRect(GetDlgItem(dialog_, kStatusId), &status);
    // GetWindowRect answers in screen coordinates; the two corners are mapped to the client area,
    // where the drawing happens.
    MapWindowPoints(nullptr, dialog_, reinterpret_cast<POINT*>(&status), 2);
    RECT client{};
    GetClientRect(dialog_, &client);
    const int width = Scale(40);
    const int height = Scale(28);
    const int left = (client.right - client.left - width) / 2;
    const int top = status.top - Scale(12) - height;
    const RECT letter{left, top, left + width, top + height};
    const COLORREF ink = controls::Blend(controls::FocusColor(), GetSysColor(COLOR_STATIC), 40);
    controls::FillSolid(dc, letter, controls::Blend(controls::FocusColor(), GetSysColor(COLOR_STATIC), 215));
    controls::FrameSolid(dc, letter, ink, std::max(1, Scale(2)));
    // The flap's tip lies just below the letter's middle. Multiplying before dividing matters in
    // integers: 28 * 11 / 20 is 15, while 11 / 20 alone would be 0.
    const POINT flap[] = {{letter.left + Scale(2), letter.top + Scale(2)},
        {left + width / 2, top + height * 11 / 20}, {letter.right - Scale(3), letter.top + Scale(2)}};
    controls::DrawStroke(dc, flap, 3, std::max(1, Scale(2)), ink);
}

INT_PTR FolderProgress::OnControlColor(HDC dc, HWND control)
{
    // Only the count is greyed; other static controls return FALSE and keep their default colours.
    if (control != GetDlgItem(dialog_, kCountId))
        return FALSE;
    SetTextColor(dc, GetSysColor(COLOR_GRAYTEXT));
    SetBkColor(dc, GetSysColor(COLOR_STATIC));
    // Non-zero without a brush: the colours set here, on the background colour.
    return TRUE;
}

// Only records the wish and shows it; the dialog stays up until the work sees false from Advance
// and the object is destroyed. Repeated presses do nothing.
void FolderProgress::Cancel()
{
    if (cancelled_)
        return;
    cancelled_ = true;
    SetDlgItemTextW(dialog_, kCountId, u"Stopping");
    user::SetSoftKeys(dialog_, display::SoftKey{u"", false}, display::SoftKey{u"Cancel", false});
}

}  // namespace nimbrel::mapi
