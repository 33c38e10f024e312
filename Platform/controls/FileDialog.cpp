/*
 * Runs a modal dialog in which the user picks a file, and writes the choice into the OPENFILENAMEW
 * request. The constructor takes folder, name and filter from the request, Run() builds the
 * template and OnInitDialog() fills the controls. After that folder_ changes only in ShowFolder(),
 * which also stores an EntrySign with each row so that the handlers can tell folders from files.
 * The Select soft key and an activated file both lead to Accept(), which checks the name and calls
 * Finish() to fill the request and close.
 */
#include "controls/FileDialog.h"

#include <algorithm>

#include "controls/ControlPaint.h"
#include "controls/DialogAccess.h"
#include "controls/DialogTemplate.h"
#include "controls/ListBoxControl.h"
#include "controls/PlatformDialog.h"
#include "display/Screen.h"
#include "user/SoftKeys.h"

namespace nimbrel::controls {
namespace {

// OnCommand() gets these in the same place as IDOK and IDCANCEL, so they must stay clear of those
// two values.
enum : WORD {
    kFolderId = 100,
    kListId = 101,
    kNameLabelId = 102,
    kNameId = 103,
    kTypeLabelId = 104,
    kTypeId = 105,
    kTypeSpinId = 106,
};

constexpr char16_t kDefaultFolder[] = u"\\My Documents";

// Accept() adds the dot itself, so ".txt" and "txt" must both come out as "txt"; null gives an
// empty string.
std::u16string StripDot(LPCWSTR extension)
{
    if (!extension)
        return {};
    std::u16string text(extension);
    while (!text.empty() && text.front() == u'.')
        text.erase(text.begin());
    return text;
}

// A dot at the start does not count: "a.txt" has an extension, ".txt" has none.
bool HasExtension(const std::u16string& name)
{
    const std::size_t dot = name.rfind(u'.');
    return dot != std::u16string::npos && dot > 0 && dot + 1 < name.size();
}

}  // namespace

FileDialog::FileDialog(OPENFILENAMEW& request, Kind kind) : request_(request), kind_(kind)
{
    filters_ = ParseFilters(request.lpstrFilter);
    // nFilterIndex counts from 1 and filterIndex_ from 0; a value of 0 or past the list leaves
    // filterIndex_ at its initial value.
    if (request.nFilterIndex > 0 && request.nFilterIndex <= filters_.size())
        filterIndex_ = request.nFilterIndex - 1;

    // The initial name may be a whole path; its folder then wins over
    // lpstrInitialDir.
    std::u16string initial;
    // Bounded by nMaxFile, so a buffer without a terminator is not read past its end.
    for (DWORD i = 0; request.lpstrFile && i < request.nMaxFile && request.lpstrFile[i]; ++i)
        initial += request.lpstrFile[i];
    std::u16string initialFolder;
    if (initial.find(u'\\') != std::u16string::npos)
        SplitPath(initial, &initialFolder, &initialName_);
    else
        initialName_ = initial;
    // The first candidate that exists wins: the name's folder, the request's folder, then the
    // default. If none does, the root is taken.
    for (const std::u16string& candidate : {initialFolder,
             request.lpstrInitialDir ? std::u16string(request.lpstrInitialDir) : std::u16string(),
             std::u16string(kDefaultFolder)}) {
        if (!candidate.empty() && IsFolder(NormalFolder(candidate))) {
            folder_ = NormalFolder(candidate);
            break;
        }
    }
    if (folder_.empty())
        folder_ = u"\\";
}

FileDialog::~FileDialog()
{
    // The filter goes before what it uses.
    keyFilter_.Reset();
    if (font_)
        DeleteObject(font_);
    if (boldFont_)
        DeleteObject(boldFont_);
}

// Returns TRUE only for IDOK. A cancel and a path too long for the buffer both give FALSE, but
// only for the latter does Finish() set error_ before it ends the dialog with IDABORT.
BOOL FileDialog::Run(DWORD* error)
{
    std::u16string title = request_.lpstrTitle ? std::u16string(request_.lpstrTitle)
                                               : std::u16string(kind_ == Kind::Save ? u"Save As" : u"Open");
    DialogTemplate dialogTemplate(WS_POPUP, title);
    dialogTemplate.Add(DialogTemplate::kStaticAtom, kFolderId, SS_LEFTNOWORDWRAP | SS_NOPREFIX | SS_ENDELLIPSIS)
        .Add(DialogTemplate::kListBoxAtom, kListId, LBS_NOTIFY | WS_TABSTOP)
        .Add(DialogTemplate::kStaticAtom, kNameLabelId, SS_LEFTNOWORDWRAP | SS_CENTERIMAGE, u"Name:")
        .Add(DialogTemplate::kEditAtom, kNameId, ES_AUTOHSCROLL | WS_TABSTOP)
        .Add(DialogTemplate::kStaticAtom, kTypeLabelId, SS_LEFTNOWORDWRAP | SS_CENTERIMAGE, u"Type:")
        .Add(DialogTemplate::kListBoxAtom, kTypeId, LBS_NOTIFY | WS_TABSTOP)
        .Add(UPDOWN_CLASSW, kTypeSpinId, UDS_HORZ | UDS_WRAP | UDS_ARROWKEYS);
    const INT_PTR result = DialogBoxIndirectParamW(
        nullptr, dialogTemplate.Get(), request_.hwndOwner, &FileDialog::Proc, reinterpret_cast<LPARAM>(this));
    // -1 means the dialog could not be created; an error already recorded is kept.
    if (result == -1 && !error_)
        error_ = CDERR_DIALOGFAILURE;
    *error = error_;
    return result == IDOK ? TRUE : FALSE;
}

INT_PTR CALLBACK FileDialog::Proc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    auto* self = DialogObject<FileDialog>(dialog, message, lParam);
    if (!self)
        return FALSE;
    switch (message) {
    case WM_INITDIALOG:
        return self->OnInitDialog(dialog);
    case WM_COMMAND:
        return self->OnCommand(LOWORD(wParam), HIWORD(wParam));
    case WM_DESTROY:
        // The filter works on a dialog that is going away, so it ends here. The fonts wait for the
        // destructor, as the child windows that use them still exist at this message.
        self->keyFilter_.Reset();
        return FALSE;
    default:
        return FALSE;
    }
}

INT_PTR FileDialog::OnInitDialog(HWND dialog)
{
    // Stored first, because LayOut(), ShowFolder() and the key filter work through dialog_.
    dialog_ = dialog;
    FillClientArea(dialog, kind_ == Kind::Save ? kSaveFileTemplateId : kOpenFileTemplateId);

    font_ = MakeFont(Scale(13), FW_NORMAL);
    boldFont_ = MakeFont(Scale(13), FW_BOLD);
    for (WORD id : {kListId, kNameLabelId, kNameId, kTypeLabelId, kTypeId})
        SendDlgItemMessageW(dialog, id, WM_SETFONT, reinterpret_cast<WPARAM>(font_), FALSE);
    SendDlgItemMessageW(dialog, kFolderId, WM_SETFONT, reinterpret_cast<WPARAM>(boldFont_), FALSE);
    SendDlgItemMessageW(dialog, kListId, kEntrySignsMessage, TRUE, 0);
    // MAX_PATH counts the terminator, hence one less for the typed text.
    SendDlgItemMessageW(dialog, kNameId, EM_LIMITTEXT, MAX_PATH - 1, 0);

    for (const FileFilter& filter : filters_)
        SendDlgItemMessageW(dialog, kTypeId, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(filter.description.c_str()));
    SendDlgItemMessageW(dialog, kTypeId, LB_SETCURSEL, filterIndex_, 0);
    SendDlgItemMessageW(dialog, kTypeSpinId, UDM_SETBUDDY, reinterpret_cast<WPARAM>(GetDlgItem(dialog, kTypeId)), 0);
    if (filters_.empty()) {
        ShowWindow(GetDlgItem(dialog, kTypeLabelId), SW_HIDE);
        ShowWindow(GetDlgItem(dialog, kTypeId), SW_HIDE);
    }
    LayOut();

    user::SetSoftKeys(dialog, display::SoftKey{u"Select", true}, display::SoftKey{u"Cancel", true});
    keyFilter_.Set([this](const MSG& message) { return FilterKey(message); });

    ShowFolder(folder_, initialName_);
    SetDlgItemTextW(dialog, kNameId, initialName_.c_str());
    SetForegroundWindow(dialog);
    // A save starts in the name field, an open in the list.
    SetFocus(GetDlgItem(dialog, kind_ == Kind::Save ? kNameId : kListId));
    // FALSE tells the dialog manager that the focus has been set here already.
    return FALSE;
}

// Stacks folder line, list, name row and type row; the list takes the height left over. If Scale()
// returned its argument, a client height of 268 with filters would put the list at 26 to 208, the
// name row at 212 and the type row at 240, ending 4 above the edge. Without filters only one row
// is reserved.
void FileDialog::LayOut()
{
    RECT client{};
    GetClientRect(dialog_, &client);
    const int margin = Scale(4);
    const int row = Scale(24);
    const int label = Scale(46);
    const int width = client.right - client.left;
    const int rows = filters_.empty() ? 1 : 2;
    const int bottom = client.bottom - margin - rows * (row + margin);
    MoveWindow(GetDlgItem(dialog_, kFolderId), margin, margin, width - 2 * margin, Scale(18), FALSE);
    const int listTop = margin + Scale(18) + margin;
    MoveWindow(GetDlgItem(dialog_, kListId), margin, listTop, width - 2 * margin, std::max(row, bottom - listTop), FALSE);
    int y = bottom + margin;
    MoveWindow(GetDlgItem(dialog_, kNameLabelId), margin, y, label, row, FALSE);
    MoveWindow(GetDlgItem(dialog_, kNameId), margin + label, y, width - 2 * margin - label, row, FALSE);
    y += row + margin;
    MoveWindow(GetDlgItem(dialog_, kTypeLabelId), margin, y, label, row, FALSE);
    MoveWindow(GetDlgItem(dialog_, kTypeId), margin + label, y, width - 2 * margin - label, row, FALSE);
}

// Acts on the soft keys and Back; true marks the key as used. Messages for windows outside the
// dialog, such as a message box over it, pass through. Releases of the three keys are taken as
// well, so that they go the same way as the presses.
bool FileDialog::FilterKey(const MSG& message)
{
    if (!dialog_ || (message.hwnd != dialog_ && !IsChild(dialog_, message.hwnd)))
        return false;
    if (message.message != WM_KEYDOWN && message.message != WM_KEYUP)
        return false;
    const UINT key = static_cast<UINT>(message.wParam);
    if (key != VK_TSOFT1 && key != VK_TSOFT2 && key != VK_TBACK)
        return false;
    if (message.message == WM_KEYUP)
        return true;
    if (key == VK_TSOFT1) {
        SendMessageW(dialog_, WM_COMMAND, MAKEWPARAM(IDOK, 0), 0);
        return true;
    }
    if (key == VK_TBACK) {
        // Back deletes in the name field while there is something before
        // the caret, as in every text field of the phone.
        const HWND name = GetDlgItem(dialog_, kNameId);
        // This has the form EditControl::OnHotKey() expects: the key in the high word, no release
        // flag in the low one. It answers TRUE only when a character was deleted; otherwise Back
        // cancels the dialog.
        if (GetFocus() == name && SendMessageW(name, WM_HOTKEY, 0, MAKELPARAM(0, VK_TBACK)))
            return true;
    }
    SendMessageW(dialog_, WM_COMMAND, MAKEWPARAM(IDCANCEL, 0), 0);
    return true;
}

INT_PTR FileDialog::OnCommand(WORD id, WORD code)
{
    switch (id) {
    case IDOK:
        Accept();
        return TRUE;
    case IDCANCEL:
        EndDialog(dialog_, IDCANCEL);
        return TRUE;
    case kListId:
        if (code == LBN_SELCHANGE)
            OnSelectionChanged();
        else if (code == LBN_DBLCLK)
            OnEntryActivated();
        return TRUE;
    case kTypeId:
        if (code == LBN_SELCHANGE)
            OnTypeChanged();
        return TRUE;
    default:
        return FALSE;
    }
}

const FileFilter* FileDialog::CurrentFilter() const
{
    return filterIndex_ < filters_.size() ? &filters_[filterIndex_] : nullptr;
}

// Lists the folder through the current filter and selects the row named `select`, ignoring case,
// or else the first. If another folder cannot be listed, the old one stays on show. For the folder
// already current an error is passed over, so the first call, which hands in folder_ itself, still
// fills the dialog.
void FileDialog::ShowFolder(const std::u16string& folder, const std::u16string& select)
{
    DWORD error = ERROR_SUCCESS;
    std::vector<FolderEntry> entries = ListFolder(folder, CurrentFilter(), &error);
    if (error != ERROR_SUCCESS && folder != folder_) {
        Refuse(u"The folder " + folder + u" cannot be opened.");
        return;
    }
    folder_ = folder;
    entries_ = std::move(entries);
    hasParentEntry_ = folder_ != u"\\";
    SetDlgItemTextW(dialog_, kFolderId, folder_.c_str());
    const HWND list = GetDlgItem(dialog_, kListId);
    SendMessageW(list, WM_SETREDRAW, FALSE, 0);
    SendMessageW(list, LB_RESETCONTENT, 0, 0);
    if (hasParentEntry_) {
        SendMessageW(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(u".."));
        // The list was just emptied, so ".." is row 0. Later handlers go by the sign kept with
        // each row, not by its text.
        SendMessageW(list, LB_SETITEMDATA, 0, static_cast<LPARAM>(EntrySign::Up));
    }
    int selected = -1;
    for (const FolderEntry& entry : entries_) {
        const auto index = SendMessageW(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(entry.name.c_str()));
        SendMessageW(list, LB_SETITEMDATA, static_cast<WPARAM>(index),
            static_cast<LPARAM>(entry.folder ? EntrySign::Folder : EntrySign::File));
        if (!select.empty() && lstrcmpiW(entry.name.c_str(), select.c_str()) == 0)
            selected = static_cast<int>(index);
    }
    SendMessageW(list, LB_SETCURSEL, static_cast<WPARAM>(selected >= 0 ? selected : 0), 0);
    SendMessageW(list, WM_SETREDRAW, TRUE, 0);
    InvalidateRect(list, nullptr, FALSE);
}

void FileDialog::OnSelectionChanged()
{
    // Moving onto a file puts its name in the name field.
    const HWND list = GetDlgItem(dialog_, kListId);
    const auto index = SendMessageW(list, LB_GETCURSEL, 0, 0);
    // Moving over a folder leaves the name field alone, so a typed name survives the search for a
    // folder.
    if (index < 0 || static_cast<EntrySign>(SendMessageW(list, LB_GETITEMDATA, index, 0)) != EntrySign::File)
        return;
    std::u16string name(static_cast<std::size_t>(SendMessageW(list, LB_GETTEXTLEN, index, 0)), u'\0');
    SendMessageW(list, LB_GETTEXT, index, reinterpret_cast<LPARAM>(name.data()));
    SetDlgItemTextW(dialog_, kNameId, name.c_str());
}

void FileDialog::OnEntryActivated()
{
    const HWND list = GetDlgItem(dialog_, kListId);
    const auto index = SendMessageW(list, LB_GETCURSEL, 0, 0);
    if (index < 0)
        return;
    // Copied out of the list first, because ShowFolder() empties it.
    std::u16string name(static_cast<std::size_t>(SendMessageW(list, LB_GETTEXTLEN, index, 0)), u'\0');
    SendMessageW(list, LB_GETTEXT, index, reinterpret_cast<LPARAM>(name.data()));
    switch (static_cast<EntrySign>(SendMessageW(list, LB_GETITEMDATA, index, 0))) {
    case EntrySign::Up: {
        std::u16string from, leaf;
        // Split off before going up, so that the folder just left can be selected in its parent.
        SplitPath(folder_, &from, &leaf);
        ShowFolder(ParentOf(folder_), leaf);
        return;
    }
    case EntrySign::Folder:
        ShowFolder(JoinPath(folder_, name), u"");
        return;
    case EntrySign::File:
        // Accept() reads the name field, so the name has to be there first.
        SetDlgItemTextW(dialog_, kNameId, name.c_str());
        Accept();
        return;
    case EntrySign::None:
        return;
    }
}

void FileDialog::OnTypeChanged()
{
    const auto index = SendDlgItemMessageW(dialog_, kTypeId, LB_GETCURSEL, 0, 0);
    if (index < 0 || static_cast<std::size_t>(index) >= filters_.size())
        return;
    // Set first, because ShowFolder() lists through CurrentFilter(). The typed name is passed
    // along to be selected if it is listed.
    filterIndex_ = static_cast<std::size_t>(index);
    ShowFolder(folder_, NameFieldText());
}

std::u16string FileDialog::NameFieldText() const
{
    // The extra unit is for the terminator; the count of units copied then sets the real length.
    std::u16string name(static_cast<std::size_t>(GetWindowTextLengthW(GetDlgItem(dialog_, kNameId))) + 1, u'\0');
    name.resize(static_cast<std::size_t>(GetDlgItemTextW(dialog_, kNameId, name.data(), static_cast<int>(name.size()))));
    while (!name.empty() && name.back() == u' ')
        name.pop_back();
    while (!name.empty() && name.front() == u' ')
        name.erase(name.begin());
    return name;
}

void FileDialog::Refuse(const std::u16string& text)
{
    MessageBoxW(dialog_, text.c_str(), request_.lpstrTitle ? request_.lpstrTitle : (kind_ == Kind::Save ? u"Save As" : u"Open"),
        MB_OK | MB_ICONWARNING);
}

// Decides what the typed name means. Nothing typed opens the selected folder, and a path to a
// folder shows it. Otherwise the checks run in order: valid name, existing folder, default
// extension, then the flags for existence and overwriting. Each refusal returns with the dialog
// still open, so the user can correct the name.
void FileDialog::Accept()
{
    std::u16string typed = NameFieldText();
    if (typed.empty()) {
        // Nothing typed: Select on a folder opens it.
        const HWND list = GetDlgItem(dialog_, kListId);
        const auto index = SendMessageW(list, LB_GETCURSEL, 0, 0);
        if (index >= 0 && static_cast<EntrySign>(SendMessageW(list, LB_GETITEMDATA, index, 0)) != EntrySign::File)
            OnEntryActivated();
        return;
    }
    // A typed path is taken from the root or from the folder shown.
    std::u16string folder = folder_;
    std::u16string name = typed;
    if (typed.find_first_of(u"\\/") != std::u16string::npos) {
        std::u16string normal = typed;
        std::replace(normal.begin(), normal.end(), u'/', u'\\');
        // With "\Docs" on show, "sub/a.txt" becomes "\Docs\sub\a.txt", while "/a.txt" starts at
        // the root. A path that ends in a separator has no name and is taken as a folder.
        const std::u16string full = normal.front() == u'\\' ? normal : JoinPath(folder_, normal);
        SplitPath(full, &folder, &name);
        folder = NormalFolder(folder);
        if (name.empty()) {
            if (!IsFolder(folder)) {
                Refuse(u"The folder " + folder + u" does not exist.");
                return;
            }
            ShowFolder(folder, u"");
            SetDlgItemTextW(dialog_, kNameId, u"");
            return;
        }
    }
    if (std::u16string_view(folder).find(u"\\..") != std::u16string_view::npos || !IsValidName(name)) {
        Refuse(u"\"" + typed + u"\" is not a valid file name.");
        return;
    }
    if (!IsFolder(folder)) {
        Refuse(u"The folder " + folder + u" does not exist.");
        return;
    }
    std::u16string path = JoinPath(folder, name);
    // Tested before an extension is added: saving as "Work" where a folder Work exists opens it
    // instead of proposing "Work.txt".
    if (IsFolder(path)) {
        ShowFolder(path, u"");
        SetDlgItemTextW(dialog_, kNameId, u"");
        return;
    }
    if (kind_ == Kind::Save && !HasExtension(name)) {
        // lpstrDefExt goes before the filter's extension. The path is joined again so that the
        // overwrite question below concerns the final name.
        std::u16string extension = StripDot(request_.lpstrDefExt);
        if (extension.empty() && CurrentFilter())
            extension = ExtensionOf(*CurrentFilter());
        if (!extension.empty()) {
            name += u"." + extension;
            path = JoinPath(folder, name);
        }
    }
    if (kind_ == Kind::Open && (request_.Flags & OFN_FILEMUSTEXIST) && !IsFile(path)) {
        Refuse(name + u"\r\nThe file was not found. Check the name.");
        return;
    }
    if (kind_ == Kind::Save && (request_.Flags & OFN_OVERWRITEPROMPT) && IsFile(path)) {
        const std::u16string question = name + u" already exists.\r\nDo you want to replace it?";
        if (MessageBoxW(dialog_, question.c_str(), request_.lpstrTitle ? request_.lpstrTitle : u"Save As",
                MB_YESNO | MB_ICONWARNING | MB_DEFBUTTON2) != IDYES)
            return;
    }
    Finish(path);
}

void FileDialog::Finish(const std::u16string& path)
{
    // The whole path and its terminator must fit the program's buffer; if
    // not, the program learns how much it needs.
    if (path.size() + 1 > request_.nMaxFile) {
        // The first unit carries the size needed, terminator included: a path of 20 units gives
        // 21. 0xFFFF is the most it can hold.
        if (request_.nMaxFile >= 1)
            request_.lpstrFile[0] = static_cast<WCHAR>(std::min<std::size_t>(path.size() + 1, 0xFFFF));
        error_ = FNERR_BUFFERTOOSMALL;
        EndDialog(dialog_, IDABORT);
        return;
    }
    std::copy(path.begin(), path.end(), request_.lpstrFile);
    request_.lpstrFile[path.size()] = 0;
    // For "\My Documents\a.txt" the name starts at 14 and the extension at 16. A dot in a folder's
    // name lies before nameStart and gives 0.
    const std::size_t nameStart = path.find_last_of(u'\\') + 1;
    const std::size_t dot = path.rfind(u'.');
    request_.nFileOffset = static_cast<WORD>(nameStart);
    request_.nFileExtension = static_cast<WORD>(dot != std::u16string::npos && dot >= nameStart ? dot + 1 : 0);
    if (request_.lpstrFileTitle && request_.nMaxFileTitle > 0) {
        const std::u16string title = path.substr(nameStart);
        // A longer title is cut to leave room for its terminator.
        const std::size_t count = std::min<std::size_t>(title.size(), request_.nMaxFileTitle - 1);
        std::copy_n(title.begin(), count, request_.lpstrFileTitle);
        request_.lpstrFileTitle[count] = 0;
    }
    // Back to counting from 1, as the constructor read it.
    if (!filters_.empty())
        request_.nFilterIndex = static_cast<DWORD>(filterIndex_ + 1);
    EndDialog(dialog_, IDOK);
}

}  // namespace nimbrel::controls
