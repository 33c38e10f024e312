// The date-time picker control ("SysDateTimePick32"): one line showing a
// time in a picture format, edited field by field with the keypad (see
// DateTimeEditor). The focused field is highlighted while the control has
// the keyboard focus. After each change the user makes, the parent gets
// DTN_DATETIMECHANGE; a change made with DTM_SETSYSTEMTIME sends nothing.
// The window text is the text shown, so that automation reads the value.
#pragma once

#include "windows.h"
#include "commctrl.h"

#include "controls/DateTimeEditor.h"
#include "controls/DialogCodes.h"

namespace nimbrel::controls {

class DateTimePicker {
public:
    explicit DateTimePicker(HWND hwnd);
    DateTimePicker(const DateTimePicker&) = delete;
    DateTimePicker& operator=(const DateTimePicker&) = delete;

    LRESULT ProcessMessage(UINT message, WPARAM wParam, LPARAM lParam);

private:
    LRESULT OnCreate();
    LRESULT GetTime(SYSTEMTIME* time) const;
    LRESULT SetTime(WPARAM kind, const SYSTEMTIME* time);
    LRESULT GetRange(SYSTEMTIME* times) const;
    LRESULT SetRange(WPARAM which, const SYSTEMTIME* times);
    LRESULT SetFormat(LPCWSTR picture);
    LRESULT OnKeyDown(WPARAM key, LPARAM flags);
    LRESULT OnChar(WPARAM character);
    LRESULT OnFocus(bool gained);
    void Paint();
    void AfterEdit(bool changed);
    void ShowText();
    DateTimeFormat StyleFormat() const;
    int Scaled(int pixelsAt96) const;

    HWND hwnd_;
    DateTimeEditor editor_;
    HFONT font_ = nullptr;
    bool none_ = false;
    bool hasFocus_ = false;
};

// Registers the class for the process; true when it is registered.
bool RegisterDateTimePickerClass();

}  // namespace nimbrel::controls
