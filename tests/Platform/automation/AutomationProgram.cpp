// The program the automation suite drives, made of platform calls: a
// full-screen form (a dialog from a template) with a label, an edit field,
// a check box, a button that opens a second dialog, a list box, a list view
// and a status line, and a menu bar with a command on the left soft key and
// a pop-up menu on the right one. With "boxes" the pop-up menu opens the
// platform's message boxes and save dialog instead, and the status line
// shows what they answered. With "hidden CLASS" it is instead a program
// with one hidden window of that class.
#include <cstdio>
#include <string>

#include "windows.h"
#include "aygshell.h"
#include "commdlg.h"

#include "AutomationIds.h"

namespace {

// Set first thing in WinMain; the menu bar, the second dialog and the hidden window's class all
// take their module from here.
HINSTANCE instance = nullptr;

// The status line is the form's one place for results: what a command did is written here, where a
// driver can read it.
void SetStatus(HWND dialog, const std::u16string& text)
{
    SetDlgItemTextW(dialog, IDC_STATUS, text.c_str());
}

// Ends with the id of the button pressed, which becomes the result of DialogBoxParamW in
// OnCommand: OK shows as "Second: 1", Cancel as "Second: 2".
INT_PTR CALLBACK SecondProc(HWND dialog, UINT message, WPARAM wParam, LPARAM)
{
    if (message == WM_INITDIALOG)
        return TRUE;
    if (message == WM_COMMAND && (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL)) {
        EndDialog(dialog, LOWORD(wParam));
        return TRUE;
    }
    return FALSE;
}

void FillItems(HWND list)
{
    // The column goes in before the items because a list view in report view shows no rows without
    // one.
    LVCOLUMNW column{};
    column.mask = LVCF_WIDTH;
    column.cx = 200;
    ListView_InsertColumn(list, 0, &column);
    int index = 0;
    for (const char16_t* text : {u"Alpha", u"Beta"}) {
        LVITEMW item{};
        item.mask = LVIF_TEXT;
        item.iItem = index++;
        // The structure's text pointer is not const because it also serves for reading; inserting
        // does not write through it.
        item.pszText = const_cast<LPWSTR>(text);
        ListView_InsertItem(list, &item);
    }
    // State and mask both name the selection alone, so the second item, "Beta", is selected and
    // its focus state stays as it was.
    ListView_SetItemState(list, 1, LVIS_SELECTED, LVIS_SELECTED);
}

void OnInitDialog(HWND dialog, UINT menuBar)
{
    SHINITDLGINFO fullScreen{};
    fullScreen.dwMask = SHIDIM_FLAGS;
    fullScreen.hDlg = dialog;
    fullScreen.dwFlags = SHIDIF_SIZEDLGFULLSCREEN;
    SHInitDialog(&fullScreen);
    SHMENUBARINFO bar{};
    bar.cbSize = sizeof bar;
    bar.hwndParent = dialog;
    // Tells the shell that the id below names a menu resource and not a toolbar.
    bar.dwFlags = SHCMBF_HMENU;
    bar.nToolBarId = menuBar;
    bar.hInstRes = instance;
    SHCreateMenuBar(&bar);
    for (const char16_t* item : {u"One", u"Two", u"Three"})
        SendDlgItemMessageW(dialog, IDC_LIST, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item));
    SendDlgItemMessageW(dialog, IDC_LIST, LB_SETCURSEL, 1, 0);
    FillItems(GetDlgItem(dialog, IDC_ITEMS));
    CheckDlgButton(dialog, IDC_NOTIFY, BST_CHECKED);
}

// Widening character by character is enough here, as to_string yields nothing but ASCII digits and
// a minus sign.
std::u16string Number(INT_PTR value)
{
    const std::string digits = std::to_string(value);
    return std::u16string(digits.begin(), digits.end());
}

std::u16string AnswerName(int answer)
{
    switch (answer) {
    case IDOK: return u"IDOK";
    case IDCANCEL: return u"IDCANCEL";
    case IDYES: return u"IDYES";
    case IDNO: return u"IDNO";
    // MessageBoxW returns 0 when it could not show the box. The error is read here, so no other
    // platform call may come between the box and this function; Ask passes the answer straight on
    // for that reason.
    case 0: return u"none (error " + Number(GetLastError()) + u")";
    default: return Number(answer);
    }
}

void Ask(HWND dialog, LPCWSTR text, LPCWSTR caption, UINT type)
{
    SetStatus(dialog, u"answer: " + AnswerName(MessageBoxW(dialog, text, caption, type)));
}

void SaveAs(HWND dialog)
{
    WCHAR path[MAX_PATH] = {};
    OPENFILENAMEW request{};
    request.lStructSize = sizeof request;
    request.hwndOwner = dialog;
    // Pairs of label and pattern, separated by nulls. The list ends with two nulls: the one
    // written here and the terminator of the literal.
    request.lpstrFilter = u"Text files (*.txt)\0*.txt\0All files (*.*)\0*.*\0";
    request.nFilterIndex = 1;
    request.lpstrFile = path;
    // Counted in characters, not in bytes.
    request.nMaxFile = MAX_PATH;
    request.lpstrInitialDir = u"\\My Documents";
    request.lpstrDefExt = u"txt";
    request.Flags = OFN_OVERWRITEPROMPT;
    if (GetSaveFileNameW(&request)) {
        SetStatus(dialog, u"saved: " + std::u16string(path));
        return;
    }
    // GetSaveFileNameW returns zero for a cancel and for a failure alike; the extended error is
    // zero for a cancel.
    if (const DWORD error = CommDlgExtendedError()) {
        SetStatus(dialog, u"save failed: error " + Number(error));
        return;
    }
    // A cancel leaves the buffer as it was: empty.
    SetStatus(dialog, path[0] ? u"save cancelled, yet the path is " + std::u16string(path) : u"save cancelled");
}

void OnCommand(HWND dialog, WORD id)
{
    switch (id) {
    // OK leaves the form open and reports in the status line; Cancel is the command that ends the
    // program.
    case IDOK:
        SetStatus(dialog, u"Done");
        return;
    case IDCANCEL:
        EndDialog(dialog, IDCANCEL);
        return;
    case IDC_OPEN: {
        // Modal: the status changes after the second dialog has closed.
        const INT_PTR result = DialogBoxParamW(instance, MAKEINTRESOURCEW(IDD_SECOND), dialog, SecondProc, 0);
        SetStatus(dialog, u"Second: " + Number(result));
        return;
    }
    case IDM_ASK:
        Ask(dialog, u"Keep the changes?", u"Question", MB_YESNO | MB_ICONQUESTION);
        return;
    case IDM_NOTE:
        Ask(dialog, u"The list was saved.", u"Note", MB_OK);
        return;
    case IDM_SAVE:
        SaveAs(dialog);
        return;
    // The three plain menu commands share one answer with their id in it, so renaming gives "Menu
    // 201".
    case IDM_RENAME:
    case IDM_DELETE:
    case IDM_SORT:
        SetStatus(dialog, u"Menu " + Number(id));
        return;
    default:
        return;
    }
}

INT_PTR CALLBACK FormProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_INITDIALOG:
        // For this message lParam is the last argument of DialogBoxParamW, through which WinMain
        // hands over the menu bar's id.
        OnInitDialog(dialog, static_cast<UINT>(lParam));
        return TRUE;
    case WM_COMMAND:
        OnCommand(dialog, LOWORD(wParam));
        return TRUE;
    default:
        return FALSE;
    }
}

LRESULT CALLBACK HiddenProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_DESTROY) {
        PostQuitMessage(0);
        return 0;
    }
    return DefWindowProcW(hwnd, message, wParam, lParam);
}

// Registers the class under the given name, creates its window without showing it and runs the
// message loop until the window is destroyed. Exit code 3 means the class could not be registered,
// 4 that the window could not be created.
int RunHidden(const std::u16string& className)
{
    WNDCLASSW windowClass{};
    windowClass.lpfnWndProc = HiddenProc;
    windowClass.hInstance = instance;
    windowClass.lpszClassName = className.c_str();
    if (!RegisterClassW(&windowClass))
        return 3;
    const HWND hwnd = CreateWindowExW(0, className.c_str(), u"Hidden", WS_POPUP, 0, 0, 100, 100, nullptr, nullptr,
        instance, nullptr);
    if (!hwnd)
        return 4;
    // Printed once the window exists, so whoever started the program can wait for this line before
    // looking for it. The flush matters because output to a pipe is buffered.
    std::printf("ready\n");
    std::fflush(stdout);
    MSG message;
    // GetMessageW gives 0 for WM_QUIT and -1 for an error; comparing with zero ends the loop in
    // both cases.
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    return static_cast<int>(message.wParam);
}

}  // namespace

extern "C" int WINAPI WinMain(HINSTANCE self, HINSTANCE, LPWSTR commandLine, int)
{
    instance = self;
    InitCommonControls();
    const std::u16string arguments = commandLine;
    const std::u16string hidden = u"hidden ";
    // The prefix includes the space: "hidden Foo" makes a window of class "Foo", while "hidden"
    // alone opens the form.
    if (arguments.starts_with(hidden))
        return RunHidden(arguments.substr(hidden.size()));
    const UINT menuBar = arguments == u"boxes" ? IDR_BOXES_BAR : IDR_FORM_BAR;
    const INT_PTR result = DialogBoxParamW(self, MAKEINTRESOURCEW(IDD_FORM), nullptr, FormProc, menuBar);
    // -1 means the form could not be created. An ordinary end returns IDCANCEL, so the exit code
    // is then 2 and not 0.
    if (result == -1)
        std::fprintf(stderr, "automation-program: the form failed (error %u)\n", unsigned(GetLastError()));
    return static_cast<int>(result);
}
