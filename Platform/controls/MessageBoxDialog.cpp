/*
 * Builds a dialog around a single static text, runs it modally and returns the id of the chosen
 * answer. The type bits give two lists: every answer, against which incoming commands are checked,
 * and the one or two that the soft keys offer. Action, Back, the soft keys and commands with an
 * answer's id all end in EndDialog, whose value Run passes on. The object lives on the stack of
 * MessageBoxW while the dialog runs, and Proc finds it again from the window. The font is made
 * when the dialog opens and deleted with the object, once the text control using it is gone.
 */
#include "controls/MessageBoxDialog.h"

#include <algorithm>

#include "controls/ControlPaint.h"
#include "controls/DialogAccess.h"
#include "controls/DialogTemplate.h"
#include "controls/PlatformDialog.h"
#include "display/Screen.h"
#include "user/ApiGuard.h"
#include "user/SoftKeys.h"

namespace nimbrel::controls {
namespace {

// Kept clear of the answer ids, IDOK (1) to IDNO (7), which arrive in the same WM_COMMAND.
constexpr WORD kTextId = 100;

int IconSize()
{
    return Scale(32);
}

int Margin()
{
    return Scale(10);
}

}  // namespace

// A null caption becomes "Error", while an empty one stays empty; a null text becomes an empty
// text.
MessageBoxDialog::MessageBoxDialog(LPCWSTR text, LPCWSTR caption, UINT type)
    : text_(text ? text : u""), caption_(caption ? caption : u"Error"), type_(type), answers_(AnswersOf(type)),
      softKeys_(SoftKeysOf(type))
{
}

MessageBoxDialog::~MessageBoxDialog()
{
    if (font_)
        DeleteObject(font_);
}

// The order carries meaning: DefaultAnswer picks by position, and SoftKeysOf puts the first entry
// on the left key. An unknown type gives OK alone, so the list is never empty, which the uses of
// softKeys_[0] depend on.
std::vector<MessageBoxDialog::Answer> MessageBoxDialog::AnswersOf(UINT type)
{
    switch (type & MB_TYPEMASK) {
    case MB_OKCANCEL: return {{IDOK, u"OK"}, {IDCANCEL, u"Cancel"}};
    case MB_ABORTRETRYIGNORE: return {{IDABORT, u"Abort"}, {IDRETRY, u"Retry"}, {IDIGNORE, u"Ignore"}};
    case MB_YESNOCANCEL: return {{IDYES, u"Yes"}, {IDNO, u"No"}, {IDCANCEL, u"Cancel"}};
    case MB_YESNO: return {{IDYES, u"Yes"}, {IDNO, u"No"}};
    case MB_RETRYCANCEL: return {{IDRETRY, u"Retry"}, {IDCANCEL, u"Cancel"}};
    default: return {{IDOK, u"OK"}};
    }
}

std::vector<MessageBoxDialog::Answer> MessageBoxDialog::SoftKeysOf(UINT type)
{
    auto answers = AnswersOf(type);
    // Abort is what Back does; Retry and Ignore take the soft keys.
    if ((type & MB_TYPEMASK) == MB_ABORTRETRYIGNORE)
        answers.erase(answers.begin());
    // Only MB_YESNOCANCEL still has three here; it loses Cancel, which the Back key gives through
    // BackAnswer.
    if (answers.size() > 2)
        answers.resize(2);
    return answers;
}

int MessageBoxDialog::DefaultAnswer(UINT type)
{
    const auto answers = AnswersOf(type);
    // The default button is stored in bits 8 to 11, so MB_DEFBUTTON2 (0x100) gives index 1. An
    // index past the answers, such as MB_DEFBUTTON3 with MB_YESNO, falls back to the first one.
    const std::size_t index = (type & MB_DEFMASK) >> 8;
    return answers[index < answers.size() ? index : 0].id;
}

// Each result is one of the answers AnswersOf lists for the type: a Yes/No box has no Cancel, so
// Back means No, and a box with OK alone gives IDOK.
int MessageBoxDialog::BackAnswer(UINT type)
{
    switch (type & MB_TYPEMASK) {
    case MB_OKCANCEL:
    case MB_YESNOCANCEL:
    case MB_RETRYCANCEL: return IDCANCEL;
    case MB_YESNO: return IDNO;
    case MB_ABORTRETRYIGNORE: return IDABORT;
    default: return IDOK;
    }
}

int MessageBoxDialog::Run(HWND owner)
{
    DialogTemplate dialogTemplate(WS_POPUP, caption_);
    dialogTemplate.Add(DialogTemplate::kStaticAtom, kTextId, SS_LEFT | SS_NOPREFIX, text_);
    // The object's address travels as the lParam of WM_INITDIALOG, from which Proc picks it up.
    // The call returns only when the dialog has ended, so the template and the object outlive it.
    const INT_PTR result =
        DialogBoxIndirectParamW(nullptr, dialogTemplate.Get(), owner, &MessageBoxDialog::Proc, reinterpret_cast<LPARAM>(this));
    // DialogBoxIndirectParamW reports failure as 0 or -1; both become 0, the failure value of
    // MessageBoxW.
    return result > 0 ? static_cast<int>(result) : 0;
}

INT_PTR CALLBACK MessageBoxDialog::Proc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    auto* box = DialogObject<MessageBoxDialog>(dialog, message, lParam);
    // Messages sent while the dialog is being created come before WM_INITDIALOG has supplied the
    // object; FALSE leaves them to the default handling.
    if (!box)
        return FALSE;
    switch (message) {
    case WM_INITDIALOG:
        return box->OnInitDialog(dialog);
    case WM_COMMAND:
        return box->OnCommand(dialog, LOWORD(wParam));
    case WM_KEYDOWN:
        return box->OnKeyDown(dialog, wParam);
    case WM_PAINT:
        box->OnPaint(dialog);
        return TRUE;
    default:
        return FALSE;
    }
}

INT_PTR MessageBoxDialog::OnInitDialog(HWND dialog)
{
    const RECT client = FillClientArea(dialog, kMessageBoxTemplateId);
    const int width = client.right - client.left;
    const int height = client.bottom - client.top;

    font_ = MakeFont(Scale(14), FW_NORMAL);
    const HWND text = GetDlgItem(dialog, kTextId);
    if (font_)
        SendMessageW(text, WM_SETFONT, reinterpret_cast<WPARAM>(font_), FALSE);
    const bool hasIcon = (type_ & MB_ICONMASK) != 0;
    // Leaves room for a margin, the icon and another margin: 10 + 32 + 10 = 52 before scaling,
    // against 10 without an icon. OnPaint places the icon by the same measures.
    const int left = hasIcon ? Margin() * 2 + IconSize() : Margin();
    // The limits at 0 keep a very small screen from giving the text a negative size.
    MoveWindow(text, left, Margin(), std::max(0, width - left - Margin()), std::max(0, height - 2 * Margin()), FALSE);

    const display::SoftKey leftKey{softKeys_[0].label, true};
    // A box with one answer gets an empty right key, and OnKeyDown ignores that key in the same
    // case.
    const display::SoftKey rightKey{softKeys_.size() > 1 ? softKeys_[1].label : u"", softKeys_.size() > 1};
    user::SetSoftKeys(dialog, leftKey, rightKey);

    // In front, so that its keys come to this thread; above everything with
    // MB_TOPMOST.
    if (type_ & MB_TOPMOST)
        SetWindowPos(dialog, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    SetForegroundWindow(dialog);
    // The dialog itself takes the focus, not a control, so that the soft keys arrive in Proc as
    // WM_KEYDOWN.
    SetFocus(dialog);
    // FALSE tells the dialog manager that the focus is already set; TRUE would let it move the
    // focus to a control.
    return FALSE;
}

INT_PTR MessageBoxDialog::OnCommand(HWND dialog, WORD id)
{
    // IDOK is the Action key on the box itself, IDCANCEL the Back key; an
    // answer's own id (from automation or another thread) is that answer.
    int answer = 0;
    // In a Yes/No box IDOK therefore ends with IDYES, or with IDNO under MB_DEFBUTTON2.
    if (id == IDOK)
        answer = DefaultAnswer(type_);
    else if (id == IDCANCEL)
        answer = BackAnswer(type_);
    else if (std::any_of(answers_.begin(), answers_.end(), [id](const Answer& a) { return a.id == id; }))
        answer = id;
    // An id that is none of the answers, such as IDRETRY in a Yes/No box, leaves the box open.
    if (!answer)
        return FALSE;
    EndDialog(dialog, answer);
    return TRUE;
}

INT_PTR MessageBoxDialog::OnKeyDown(HWND dialog, WPARAM key)
{
    if (key == VK_TSOFT1) {
        EndDialog(dialog, softKeys_[0].id);
        return TRUE;
    }
    if (key == VK_TSOFT2 && softKeys_.size() > 1) {
        EndDialog(dialog, softKeys_[1].id);
        return TRUE;
    }
    return FALSE;
}

void MessageBoxDialog::OnPaint(HWND dialog)
{
    PAINTSTRUCT paint{};
    HDC dc = BeginPaint(dialog, &paint);
    if (!dc)
        return;
    RECT client{};
    GetClientRect(dialog, &client);
    FillSolid(dc, client, GetSysColor(COLOR_STATIC));
    if (type_ & MB_ICONMASK)
        DrawIcon(dc, RECT{Margin(), Margin(), Margin() + IconSize(), Margin() + IconSize()});
    EndPaint(dialog, &paint);
}

// All measures are fractions of the box, so the drawing grows with the screen's scale. The numbers
// below take a box of 32, where the stroke is 4.
void MessageBoxDialog::DrawIcon(HDC dc, const RECT& box) const
{
    const int size = box.right - box.left;
    const int cx = box.left + size / 2;
    const int stroke = std::max(2, size / 8);
    const COLORREF white = RGB(255, 255, 255);
    switch (type_ & MB_ICONMASK) {
    case MB_ICONHAND: {
        FillDisc(dc, box, RGB(204, 40, 40));
        // The arms of the cross reach 9 pixels from the centre each way.
        const int d = size * 3 / 10;
        const int cy = box.top + size / 2;
        const POINT one[] = {{cx - d, cy - d}, {cx + d, cy + d}};
        const POINT two[] = {{cx + d, cy - d}, {cx - d, cy + d}};
        DrawStroke(dc, one, 2, stroke, white);
        DrawStroke(dc, two, 2, stroke, white);
        return;
    }
    case MB_ICONEXCLAMATION: {
        FillTriangle(dc, box, RGB(240, 180, 30));
        const COLORREF ink = RGB(40, 30, 10);
        const int half = std::max(1, stroke / 2);
        // With half at 2 the bar runs from cx - 2 to cx + 3, an odd width of 5 centred on cx. It
        // spans 9 to 21 from the top and the dot 24 to 28.
        FillSolid(dc, RECT{cx - half, box.top + size * 3 / 10, cx + half + 1, box.top + size * 68 / 100}, ink);
        FillSolid(dc, RECT{cx - half, box.top + size * 76 / 100, cx + half + 1, box.top + size * 76 / 100 + stroke}, ink);
        return;
    }
    case MB_ICONQUESTION: {
        FillDisc(dc, box, RGB(36, 100, 200));
        // The points are hundredths of the radius from the centre, with negative y above it. For r
        // 16 the hook starts at (cx - 5, cy - 4) and ends at (cx, cy + 4); the dot, 5 pixels
        // square, starts at cy + 7.
        const int r = size / 2;
        const int cy = box.top + r;
        // The hook of the question mark, its stem and its dot.
        const POINT hook[] = {{cx - r * 35 / 100, cy - r * 25 / 100}, {cx - r * 30 / 100, cy - r * 45 / 100},
            {cx - r * 15 / 100, cy - r * 57 / 100}, {cx + r * 5 / 100, cy - r * 60 / 100},
            {cx + r * 25 / 100, cy - r * 53 / 100}, {cx + r * 35 / 100, cy - r * 35 / 100},
            {cx + r * 30 / 100, cy - r * 15 / 100}, {cx + r * 10 / 100, cy}, {cx, cy + r * 12 / 100},
            {cx, cy + r * 25 / 100}};
        DrawStroke(dc, hook, static_cast<int>(std::size(hook)), stroke, white);
        const int dot = stroke + 1;
        FillSolid(dc, RECT{cx - dot / 2, cy + r * 45 / 100, cx - dot / 2 + dot, cy + r * 45 / 100 + dot}, white);
        return;
    }
    // Takes every other icon value, so any bit in MB_ICONMASK draws something in the space
    // OnInitDialog reserved. The dot of the "i" spans 7 to 11 from the top and its stem 12 to 24.
    default: {
        FillDisc(dc, box, RGB(36, 100, 200));
        const int half = std::max(1, stroke / 2);
        FillSolid(dc, RECT{cx - half, box.top + size * 22 / 100, cx + half + 1, box.top + size * 22 / 100 + stroke}, white);
        FillSolid(dc, RECT{cx - half, box.top + size * 40 / 100, cx + half + 1, box.top + size * 78 / 100}, white);
        return;
    }
    }
}

}  // namespace nimbrel::controls

int WINAPI MessageBoxW(HWND owner, LPCWSTR text, LPCWSTR caption, UINT type)
{
    return nimbrel::user::Guarded(0, [&] {
        // A null owner is allowed; a handle that is no longer a window fails here with its own
        // error code, before any dialog is built.
        if (owner && !IsWindow(owner)) {
            SetLastError(ERROR_INVALID_WINDOW_HANDLE);
            return 0;
        }
        nimbrel::controls::MessageBoxDialog box(text, caption, type);
        return box.Run(owner);
    });
}
