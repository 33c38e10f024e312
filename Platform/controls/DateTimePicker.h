// The date-time picker control ("SysDateTimePick32"): one line showing a
// time in a picture format, edited field by field with the keypad (see
// DateTimeEditor). The focused field is highlighted while the control has
// the keyboard focus. Left and Right move between the fields and digits
// type into them at any time; Left or Right also starts stepping, in which
// Up and Down change the focused field until the Action key or the loss of
// the focus ends it. Outside stepping, a dialog's Up and Down move on to its
// other controls, so that the picker never traps the focus. After each change the user makes, the parent gets
// DTN_DATETIMECHANGE; a change made with DTM_SETSYSTEMTIME sends nothing.
// The window text is the text shown, so that automation reads the value.
#pragma once

#include "winbase.h"
#include "wingdi.h"
#include "winnls.h"
#include "winuser.h"
#include "commctrl.h"

#include "controls/ControlState.h"
#include "controls/DateTimeEditor.h"

namespace nimbrel::controls {

class DateTimePicker {
public:
    explicit DateTimePicker(HWND hwnd);
    DateTimePicker(const DateTimePicker&) = delete;
    DateTimePicker& operator=(const DateTimePicker&) = delete;

    LRESULT ProcessMessage(UINT message, WPARAM wParam, LPARAM lParam);
    // Publishes the description for automation when it may have changed.
    void PublishIfChanged();

private:
    void Describe(ControlDescription& description) const;
    LRESULT OnCreate();
    LRESULT GetTime(SYSTEMTIME* time) const;
    LRESULT SetTime(WPARAM kind, const SYSTEMTIME* time);
    LRESULT GetRange(SYSTEMTIME* times) const;
    LRESULT SetRange(WPARAM which, const SYSTEMTIME* times);
    LRESULT SetFormat(LPCWSTR picture);
    LRESULT DialogCode(const MSG* message) const;
    LRESULT OnKeyDown(WPARAM key, LPARAM flags);
    LRESULT OnChar(WPARAM character);
    LRESULT OnFocus(bool gained);
    void Paint();
    void PaintStepHint(HDC dc, const RECT& client);
    void AfterEdit(bool changed);
    void ShowText();
    DateTimeFormat StyleFormat() const;
    int Scaled(int pixelsAt96) const;

    HWND hwnd_;
    DateTimeEditor editor_;
    HFONT font_ = nullptr;
    bool none_ = false;
    bool hasFocus_ = false;
    bool stepping_ = false;
    bool described_ = false;  // the published description is current
};

}  // namespace nimbrel::controls
