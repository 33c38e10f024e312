/*
 * One window procedure keeps a DateTimePicker for each window and hands it the messages, which
 * become calls on the editor, the holder of the value, range and format. An edit by the user
 * passes through AfterEdit, which notifies the parent of a change and then calls ShowText; the
 * DTM_ messages that set something call ShowText directly and so send nothing. ShowText copies the
 * editor's text to the window text and asks for a repaint. After a message the procedure publishes
 * the automation description again if described_ has been cleared, as OnFocus does.
 */
#include "controls/DateTimePicker.h"

#include <memory>

#include "controls/Calendar.h"
#include "controls/ControlClasses.h"
#include "controls/DateNames.h"
#include "controls/SelectedObject.h"
#include "controls/TextMeasure.h"
#include "gdi/DeviceMetrics.h"
#include "user/ApiGuard.h"

namespace nimbrel::controls {
namespace {

// The short date with the full year: "yy" becomes "yyyy".
std::u16string WithCentury(std::u16string picture)
{
    // A run of three or more is left alone because the search for "yy" would also hit inside it
    // and turn "yyyy" into "yyyyyy". "M/d/yy" becomes "M/d/yyyy", and a picture without "yy" comes
    // back unchanged.
    if (picture.find(u"yyy") != std::u16string::npos)
        return picture;
    const auto at = picture.find(u"yy");
    if (at != std::u16string::npos)
        picture.replace(at, 2, u"yyyy");
    return picture;
}

}  // namespace

// Runs during WM_NCCREATE, so the editor gets only the locale's names here; its format and first
// time wait for WM_CREATE.
DateTimePicker::DateTimePicker(HWND hwnd) : hwnd_(hwnd), editor_(DateNames::FromUserLocale()) {}

int DateTimePicker::Scaled(int pixelsAt96) const
{
    return gdi::ScaleToScreen(pixelsAt96);
}

LRESULT DateTimePicker::ProcessMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_CREATE:
        return OnCreate();
    case DTM_GETSYSTEMTIME:
        return GetTime(reinterpret_cast<SYSTEMTIME*>(lParam));
    case DTM_SETSYSTEMTIME:
        return SetTime(wParam, reinterpret_cast<const SYSTEMTIME*>(lParam));
    case DTM_GETRANGE:
        return GetRange(reinterpret_cast<SYSTEMTIME*>(lParam));
    case DTM_SETRANGE:
        return SetRange(wParam, reinterpret_cast<const SYSTEMTIME*>(lParam));
    case DTM_SETFORMATW:
        return SetFormat(reinterpret_cast<LPCWSTR>(lParam));
    case WM_SETTEXT:
        // The text follows the value; it cannot be set.
        return FALSE;
    case kDescribeMessage:
        Describe(*reinterpret_cast<ControlDescription*>(lParam));
        return TRUE;
    case WM_SETFONT:
        font_ = reinterpret_cast<HFONT>(wParam);
        // The low word of lParam is the sender's redraw flag; without it the new font shows at the
        // next paint.
        if (LOWORD(lParam))
            InvalidateRect(hwnd_, nullptr, TRUE);
        return 0;
    case WM_GETFONT:
        return reinterpret_cast<LRESULT>(font_);
    case WM_GETDLGCODE:
        return DialogCode(reinterpret_cast<const MSG*>(lParam));
    case WM_KEYDOWN:
        return OnKeyDown(wParam, lParam);
    case WM_CHAR:
        return OnChar(wParam);
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
        return OnFocus(message == WM_SETFOCUS);
    // A click takes the focus only; it does not choose a field.
    case WM_LBUTTONDOWN:
        SetFocus(hwnd_);
        return 0;
    case WM_ENABLE:
        InvalidateRect(hwnd_, nullptr, TRUE);
        return 0;
    case WM_PAINT:
        Paint();
        return 0;
    case WM_ERASEBKGND: {
        RECT client{};
        GetClientRect(hwnd_, &client);
        FillRect(reinterpret_cast<HDC>(wParam), &client, GetSysColorBrush(COLOR_WINDOW));
        return 1;
    }
    default:
        return DefWindowProcW(hwnd_, message, wParam, lParam);
    }
}

void DateTimePicker::Describe(ControlDescription& description) const
{
    // The text shown is the window text; the focus tells whether the
    // highlighted field is shown.
    description.kind = "datetime";
    description.focused = hasFocus_;
}

void DateTimePicker::PublishIfChanged()
{
    // The flag starts out false, so the first message that reaches the picker publishes once.
    // After that only a focus change clears it, since the focus is all that varies in the
    // description.
    if (described_)
        return;
    described_ = true;
    ControlDescription description;
    Describe(description);
    PublishDescription(hwnd_, std::move(description));
}

DateTimeFormat DateTimePicker::StyleFormat() const
{
    const DWORD style = DWORD(GetWindowLongW(hwnd_, GWL_STYLE));
    // These styles share bits, so each is compared as a whole. DTS_SHORTDATECENTURYFORMAT (0x0C)
    // contains DTS_LONGDATEFORMAT (0x04) and must be tested before it, or a century picker would
    // show the long date. A plain bit test for DTS_TIMEFORMAT (0x09) would also match DTS_UPDOWN
    // (0x01).
    if ((style & DTS_TIMEFORMAT) == DTS_TIMEFORMAT)
        return DateTimeFormat(UserLocaleText(LOCALE_STIMEFORMAT));
    if ((style & DTS_SHORTDATECENTURYFORMAT) == DTS_SHORTDATECENTURYFORMAT)
        return DateTimeFormat(WithCentury(UserLocaleText(LOCALE_SSHORTDATE)));
    if (style & DTS_LONGDATEFORMAT)
        return DateTimeFormat(UserLocaleText(LOCALE_SLONGDATE));
    return DateTimeFormat(UserLocaleText(LOCALE_SSHORTDATE));
}

LRESULT DateTimePicker::OnCreate()
{
    editor_.SetFormat(StyleFormat());
    SYSTEMTIME now{};
    GetLocalTime(&now);
    editor_.SetTime(now);
    // Replaces whatever caption the window was created with by the text of the current time.
    ShowText();
    return 0;
}

LRESULT DateTimePicker::GetTime(SYSTEMTIME* time) const
{
    if (!time)
        return GDT_ERROR;
    // *time is left untouched here, so a caller must look at the result before using it.
    if (none_)
        return GDT_NONE;
    *time = editor_.Time();
    return GDT_VALID;
}

LRESULT DateTimePicker::SetTime(WPARAM kind, const SYSTEMTIME* time)
{
    // Only a picker with DTS_SHOWNONE can be set to no time. The editor keeps its last time; Paint
    // greys the text, and the next edit carries on from that time.
    if (kind == GDT_NONE) {
        if (!(GetWindowLongW(hwnd_, GWL_STYLE) & DTS_SHOWNONE))
            return FALSE;
        none_ = true;
        ShowText();
        return TRUE;
    }
    // A time the editor turns down leaves none_ as it was, so a failed call does not bring a
    // picker out of the no-time state.
    if (kind != GDT_VALID || !time || !editor_.SetTime(*time))
        return FALSE;
    none_ = false;
    ShowText();
    return TRUE;
}

LRESULT DateTimePicker::GetRange(SYSTEMTIME* times) const
{
    if (!times)
        return 0;
    // Both entries are cleared first, so an end without a limit reads as zeros. With only a
    // minimum set, the result is GDTR_MIN and times[1] is all zero.
    DWORD which = 0;
    times[0] = SYSTEMTIME{};
    times[1] = SYSTEMTIME{};
    if (editor_.Minimum()) {
        times[0] = *editor_.Minimum();
        which |= GDTR_MIN;
    }
    if (editor_.Maximum()) {
        times[1] = *editor_.Maximum();
        which |= GDTR_MAX;
    }
    return which;
}

LRESULT DateTimePicker::SetRange(WPARAM which, const SYSTEMTIME* times)
{
    if (!times && which != 0)
        return FALSE;
    // An end not named in `which` is removed, not kept: GDTR_MAX alone drops an earlier minimum,
    // and 0 drops both, for which `times` may be null. The maximum is read from times[1] even when
    // it is the only one given.
    std::optional<SYSTEMTIME> minimum;
    std::optional<SYSTEMTIME> maximum;
    if (which & GDTR_MIN)
        minimum = times[0];
    if (which & GDTR_MAX)
        maximum = times[1];
    if (!editor_.SetRange(minimum, maximum))
        return FALSE;
    ShowText();
    return TRUE;
}

LRESULT DateTimePicker::SetFormat(LPCWSTR picture)
{
    // A null picture goes back to the format of the window's style, read afresh along with the
    // user's locale.
    editor_.SetFormat(picture ? DateTimeFormat(picture) : StyleFormat());
    ShowText();
    return TRUE;
}

LRESULT DateTimePicker::DialogCode(const MSG* message) const
{
    // While stepping, the arrows are claimed for a pressed Up or Down and for a query that carries
    // no message. Any other key gets the plain answer, as does everything outside stepping, which
    // leaves Up and Down to the dialog.
    const bool upOrDown = message && message->message == WM_KEYDOWN &&
        (message->wParam == VK_UP || message->wParam == VK_DOWN);
    if (stepping_ && (upOrDown || !message))
        return DLGC_WANTCHARS | DLGC_WANTARROWS;
    return DLGC_WANTCHARS;
}

LRESULT DateTimePicker::OnKeyDown(WPARAM key, LPARAM flags)
{
    switch (key) {
    case VK_LEFT:
    case VK_RIGHT:
        stepping_ = true;
        // A true result from the editor counts as a change of value and notifies the parent; a
        // mere move between fields still needs AfterEdit for the repaint that moves the highlight
        // and shows the step hint.
        AfterEdit(editor_.MoveFocus(key == VK_LEFT ? -1 : 1));
        return 0;
    case VK_UP:
    case VK_DOWN:
        stepping_ = true;
        AfterEdit(editor_.Step(key == VK_UP ? 1 : -1));
        return 0;
    case VK_RETURN:
        // Outside stepping the key is not used here. While stepping it ends the mode and completes
        // a half-typed field; the repaint in AfterEdit takes the hint away even if the value
        // stayed the same.
        if (!stepping_)
            return DefWindowProcW(hwnd_, WM_KEYDOWN, key, flags);
        stepping_ = false;
        AfterEdit(editor_.FinishTyping());
        return 0;
    default:
        return DefWindowProcW(hwnd_, WM_KEYDOWN, key, flags);
    }
}

LRESULT DateTimePicker::OnChar(WPARAM character)
{
    AfterEdit(editor_.TypeCharacter(char16_t(character)));
    return 0;
}

LRESULT DateTimePicker::OnFocus(bool gained)
{
    hasFocus_ = gained;
    // Makes the window procedure publish the description again once this message is done.
    described_ = false;
    if (!gained) {
        // Stepping must not outlive the focus, or the picker would hold on to Up and Down when the
        // user returns to it. Digits typed so far are completed now, which may send a change
        // notice while the focus is leaving.
        stepping_ = false;
        AfterEdit(editor_.FinishTyping());
    }
    InvalidateRect(hwnd_, nullptr, TRUE);
    return 0;
}

void DateTimePicker::AfterEdit(bool changed)
{
    // A change gives a picker that showed no time a time again.
    if (changed) {
        // Cleared before the notice goes out, so that a parent asking with DTM_GETSYSTEMTIME from
        // its handler gets GDT_VALID and the new time.
        none_ = false;
        NMDATETIMECHANGE notice{};
        notice.nmhdr.hwndFrom = hwnd_;
        notice.nmhdr.idFrom = UINT_PTR(GetDlgCtrlID(hwnd_));
        notice.nmhdr.code = DTN_DATETIMECHANGE;
        notice.dwFlags = GDT_VALID;
        notice.st = editor_.Time();
        if (HWND parent = GetParent(hwnd_))
            SendMessageW(parent, WM_NOTIFY, WPARAM(notice.nmhdr.idFrom), reinterpret_cast<LPARAM>(&notice));
    }
    ShowText();
}

void DateTimePicker::ShowText()
{
    const std::u16string text = editor_.Text();
    // Goes straight to DefWindowProcW because ProcessMessage refuses WM_SETTEXT; SetWindowTextW
    // would end there and change nothing.
    DefWindowProcW(hwnd_, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()));
    InvalidateRect(hwnd_, nullptr, TRUE);
}

void DateTimePicker::Paint()
{
    PAINTSTRUCT paint{};
    HDC dc = BeginPaint(hwnd_, &paint);
    if (!dc)
        return;
    RECT client{};
    GetClientRect(hwnd_, &client);
    if (paint.fErase)
        FillRect(dc, &client, GetSysColorBrush(COLOR_WINDOW));
    const bool enabled = IsWindowEnabled(hwnd_) != FALSE;
    const int line = Scaled(1);
    // The frame: the highlight colour while the picker has the focus.
    HBRUSH frame = GetSysColorBrush(hasFocus_ ? COLOR_HIGHLIGHT : COLOR_BTNSHADOW);
    // The frame is built from nested one-pixel rectangles. Where Scaled(1) is 2, that makes two
    // without the focus and four with it.
    for (int i = 0; i < (hasFocus_ ? 2 * line : line); ++i) {
        const RECT edge{client.left + i, client.top + i, client.right - i, client.bottom - i};
        FrameRect(dc, &edge, frame);
    }

    const SelectedObject font(dc, font_);
    SetBkMode(dc, TRANSPARENT);
    RECT text = client;
    text.left += Scaled(5);
    text.right -= Scaled(5);
    const std::u16string shown = editor_.Text();
    SetTextColor(dc, GetSysColor(enabled && !none_ ? COLOR_WINDOWTEXT : COLOR_GRAYTEXT));
    DrawTextW(dc, shown.c_str(), int(shown.size()), &text, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);

    const int focused = editor_.FocusedPart();
    // A negative index means that no field is focused.
    if (hasFocus_ && enabled && focused >= 0) {
        // The focused field: its text again on the highlight colour, at the
        // place the whole line put it.
        std::u16string before;
        // Literals are parts too, so the joined text is exactly what stands left of the field. For
        // "5/14/2024" with the day focused, the index is 2 and `before` is "5/".
        for (int i = 0; i < focused; ++i)
            before += editor_.TextOfPart(i);
        const std::u16string field = editor_.TextOfPart(focused);
        const TextMeasure measure(font_);
        const int left = text.left + measure.Width(before);
        const int lineHeight = measure.LineHeight();
        // Works out by hand the vertical centring that DT_VCENTER gave the whole line, so that the
        // field's text covers its first drawing.
        const int top = text.top + (text.bottom - text.top - lineHeight) / 2;
        // The mark reaches one scaled pixel past the field on both sides, while the text itself
        // still starts at `left`.
        RECT mark{left - line, top, left + measure.Width(field) + line, top + lineHeight};
        FillRect(dc, &mark, GetSysColorBrush(COLOR_HIGHLIGHT));
        SetTextColor(dc, GetSysColor(COLOR_HIGHLIGHTTEXT));
        RECT fieldRect{left, top, mark.right, mark.bottom};
        DrawTextW(dc, field.c_str(), int(field.size()), &fieldRect, DT_SINGLELINE | DT_NOPREFIX | DT_NOCLIP);
    }
    if (hasFocus_ && stepping_)
        PaintStepHint(dc, client);
    EndPaint(hwnd_, &paint);
}

void DateTimePicker::PaintStepHint(HDC dc, const RECT& client)
{
    // Two small triangles at the right end: Up and Down change the field.
    const int size = Scaled(4);
    const int centreX = client.right - Scaled(8);
    const int centreY = (client.top + client.bottom) / 2;
    HBRUSH brush = GetSysColorBrush(COLOR_HIGHLIGHT);
    // Each row is a one-pixel strip, 2 * row + 1 wide. With a size of 4 the widths are 1, 3, 5 and
    // 7, running down from the tip of the upper triangle and up from the tip of the lower one, so
    // the wide sides face each other.
    for (int row = 0; row < size; ++row) {
        const RECT up{centreX - row, centreY - Scaled(2) - size + row, centreX + row + 1, centreY - Scaled(2) - size + row + 1};
        const RECT down{centreX - row, centreY + Scaled(2) + size - row - 1, centreX + row + 1, centreY + Scaled(2) + size - row};
        FillRect(dc, &up, brush);
        FillRect(dc, &down, brush);
    }
}

namespace {

DateTimePicker* PickerOf(HWND hwnd)
{
    // Null before WM_NCCREATE has stored the picker and again once WM_NCDESTROY has cleared it.
    return reinterpret_cast<DateTimePicker*>(GetWindowLongPtrW(hwnd, 0));
}

LRESULT CALLBACK DateTimePickerProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    return user::Guarded<LRESULT>(0, [&]() -> LRESULT {
        if (message == WM_NCCREATE) {
            auto picker = std::make_unique<DateTimePicker>(hwnd);
            // From here the window owns the picker, until WM_NCDESTROY deletes it.
            SetWindowLongPtrW(hwnd, 0, reinterpret_cast<LONG_PTR>(picker.release()));
            return DefWindowProcW(hwnd, message, wParam, lParam);
        }
        DateTimePicker* picker = PickerOf(hwnd);
        // Some messages, such as WM_GETMINMAXINFO, can arrive before WM_NCCREATE.
        if (!picker)
            return DefWindowProcW(hwnd, message, wParam, lParam);
        if (message == WM_NCDESTROY) {
            // Cleared before the delete, so that a later message to this window finds no picker
            // instead of a dangling pointer.
            SetWindowLongPtrW(hwnd, 0, 0);
            ForgetDescription(hwnd);
            delete picker;
            return DefWindowProcW(hwnd, message, wParam, lParam);
        }
        const LRESULT result = picker->ProcessMessage(message, wParam, lParam);
        // The window may be gone: a notification's handler can destroy it.
        if (PickerOf(hwnd) == picker)
            picker->PublishIfChanged();
        return result;
    });
}

// Registered when the platform loads.
const ControlClass pickerClass(DATETIMEPICK_CLASSW, DateTimePickerProc);

}  // namespace


}  // namespace nimbrel::controls
