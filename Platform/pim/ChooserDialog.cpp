/*
 * Runs a modal dialog in which typing narrows a list of contact entries and a key picks one. The
 * ContactChooser holds the typed text, the visible entries and the selection; the dialog changes
 * that state first and then copies it to its child windows through ShowTyped or ShowSelection.
 * Navigation keys come in through FilterKey and typed characters through OnChar. Choose and Leave
 * set result_ before they end the dialog, and Run returns it.
 */
#include "pim/ChooserDialog.h"

#include <algorithm>
#include <vector>

#include "controls/ControlPaint.h"
#include "controls/DialogAccess.h"
#include "controls/DialogTemplate.h"
#include "controls/PlatformDialog.h"
#include "display/Screen.h"
#include "pim/ChooserList.h"
#include "user/SoftKeys.h"

namespace nimbrel::pim {
namespace {

using controls::MakeFont;
using controls::Scale;

enum : WORD {
    kPromptId = 100,
    kSearchId = 101,
    kListId = 102,
};

constexpr char16_t kDefaultTitle[] = u"Contacts";
constexpr char16_t kSearchHint[] = u"Type a name";
constexpr char16_t kNoMatchText[] = u"No contact's name matches what you typed.";
// More than any name; what goes beyond cannot narrow the list further.
constexpr std::size_t kMaxTyped = 64;

char16_t KindLetter(CEPROPID property)
{
    switch (property) {
    case PIMPR_MOBILE_TELEPHONE_NUMBER: return u'm';
    case PIMPR_HOME_TELEPHONE_NUMBER: return u'h';
    case PIMPR_BUSINESS_TELEPHONE_NUMBER: return u'w';
    default: return 0;
    }
}

// Also true for an empty list, which is why NoCandidatesText deals with that case first.
bool OnlyCovers(const std::vector<CEPROPID>& required, std::initializer_list<CEPROPID> kinds)
{
    return std::all_of(required.begin(), required.end(),
        [&](CEPROPID property) { return std::find(kinds.begin(), kinds.end(), property) != kinds.end(); });
}

// The keys that FilterKey takes. Its switch handles Back in the default case, so a key added here
// without a case there would act as Back.
bool IsNavigationKey(UINT key)
{
    switch (key) {
    case VK_TSOFT1:
    case VK_TSOFT2:
    case VK_TBACK:
    case VK_TACTION:
    case VK_UP:
    case VK_DOWN:
        return true;
    default:
        return false;
    }
}

}  // namespace

// The result starts as cancelled, so a dialog that ends without Choose or Leave reports a cancel.
// The request, the chooser and the caller's structure are used while the dialog runs and must
// outlive it.
ChooserDialog::ChooserDialog(const ChooseRequest& request, ContactChooser& chooser, CHOOSECONTACT& chooseContact)
    : request_(request), chooser_(chooser), chooseContact_(chooseContact),
      result_(HRESULT_FROM_WIN32(ERROR_CANCELLED))
{
}

ChooserDialog::~ChooserDialog()
{
    // The filter goes before what it uses.
    keyFilter_.Reset();
    // WM_SETFONT does not pass ownership on, so the fonts are deleted here, once the dialog is
    // over and no control draws with them.
    for (HFONT object : {font_, nameFont_, numberFont_}) {
        if (object)
            DeleteObject(object);
    }
}

// Words the empty list after what the caller required. A mixture, such as mobile and home, fits
// none of the single kinds and gets the general phone number text.
std::u16string ChooserDialog::NoCandidatesText(const std::vector<CEPROPID>& required)
{
    if (required.empty())
        return u"There are no contacts.";
    if (OnlyCovers(required, {PIMPR_MOBILE_TELEPHONE_NUMBER, PIMPR_ALL_TEXT_MESSAGING}))
        return u"There are no contacts with a mobile number.";
    if (OnlyCovers(required, {PIMPR_HOME_TELEPHONE_NUMBER}))
        return u"There are no contacts with a home number.";
    if (OnlyCovers(required, {PIMPR_BUSINESS_TELEPHONE_NUMBER}))
        return u"There are no contacts with a work number.";
    return u"There are no contacts with a phone number.";
}

HRESULT ChooserDialog::Run()
{
    // The list's window class has to exist before the dialog is created, since the template names
    // it.
    if (!RegisterChooserList())
        return E_FAIL;
    const std::u16string title = request_.title.empty() ? std::u16string(kDefaultTitle) : request_.title;
    controls::DialogTemplate dialogTemplate(WS_POPUP, title);
    dialogTemplate.Add(controls::DialogTemplate::kStaticAtom, kPromptId, SS_LEFTNOWORDWRAP | SS_NOPREFIX | SS_ENDELLIPSIS,
                      request_.choiceText)
        .Add(controls::DialogTemplate::kStaticAtom, kSearchId, SS_LEFTNOWORDWRAP | SS_NOPREFIX | SS_CENTERIMAGE)
        .Add(kChooserListClass, kListId, 0);
    // Does not return until the dialog has ended. The object itself travels as the creation
    // parameter, which Proc receives with WM_INITDIALOG.
    const INT_PTR ended = DialogBoxIndirectParamW(
        nullptr, dialogTemplate.Get(), request_.owner, &ChooserDialog::Proc, reinterpret_cast<LPARAM>(this));
    if (ended == -1)
        return E_FAIL;
    // Ended by the user, or by a quit message that left the dialog's loop:
    // either way result_ says whether a choice was written.
    return result_;
}

INT_PTR CALLBACK ChooserDialog::Proc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    auto* self = controls::DialogObject<ChooserDialog>(dialog, message, lParam);
    // Messages that arrive while no object is tied to the window get the default handling.
    if (!self)
        return FALSE;
    switch (message) {
    case WM_INITDIALOG:
        return self->OnInitDialog(dialog);
    case WM_COMMAND:
        return self->OnCommand(LOWORD(wParam));
    case WM_CHAR:
        self->OnChar(static_cast<char16_t>(wParam));
        return TRUE;
    case WM_CTLCOLORSTATIC:
        return self->OnControlColor(reinterpret_cast<HDC>(wParam), reinterpret_cast<HWND>(lParam));
    case WM_PAINT:
        self->OnPaint();
        return TRUE;
    case WM_DESTROY:
        // The filter's callback uses this object and its window, so it goes when the window does.
        self->keyFilter_.Reset();
        return FALSE;
    default:
        return FALSE;
    }
}

INT_PTR ChooserDialog::OnInitDialog(HWND dialog)
{
    // Set before anything else, because LayOut, ShowTyped and the key filter all reach the window
    // through it.
    dialog_ = dialog;
    controls::FillClientArea(dialog, controls::kContactChooserTemplateId);
    MakeFonts();
    SendDlgItemMessageW(dialog, kPromptId, WM_SETFONT, reinterpret_cast<WPARAM>(font_), FALSE);
    SendDlgItemMessageW(dialog, kSearchId, WM_SETFONT, reinterpret_cast<WPARAM>(font_), FALSE);
    SendDlgItemMessageW(dialog, kListId, WM_SETFONT, reinterpret_cast<WPARAM>(numberFont_), FALSE);
    SendDlgItemMessageW(dialog, kListId, kSetNameFontMessage, reinterpret_cast<WPARAM>(nameFont_), 0);
    // Without a prompt, SearchBox moves the search field up into its place.
    if (request_.choiceText.empty())
        ShowWindow(GetDlgItem(dialog, kPromptId), SW_HIDE);
    LayOut();

    keyFilter_.Set([this](const MSG& message) { return FilterKey(message); });
    ShowTyped();
    // In front with the focus on the dialog itself, so that the keys and
    // the typed characters come here.
    SetForegroundWindow(dialog);
    SetFocus(dialog);
    // FALSE tells the dialog manager to leave the focus alone; TRUE would let it move the focus to
    // a control.
    return FALSE;
}

void ChooserDialog::MakeFonts()
{
    font_ = MakeFont(Scale(13), FW_NORMAL);
    nameFont_ = MakeFont(Scale(14), FW_BOLD);
    numberFont_ = MakeFont(Scale(12), FW_NORMAL);
}

// LayOut and OnPaint both take the box from here, so the text control stays inside the painted
// frame. At a scale of one, the box is 24 high and starts at 4, or at 4 + 18 + 4 = 26 below a
// prompt.
RECT ChooserDialog::SearchBox() const
{
    RECT client{};
    GetClientRect(dialog_, &client);
    const int margin = Scale(4);
    int top = margin;
    if (!request_.choiceText.empty())
        top += Scale(18) + margin;
    return RECT{client.left + margin, top, client.right - margin, top + Scale(24)};
}

void ChooserDialog::LayOut()
{
    RECT client{};
    GetClientRect(dialog_, &client);
    const int margin = Scale(4);
    MoveWindow(GetDlgItem(dialog_, kPromptId), margin, margin, client.right - 2 * margin, Scale(18), FALSE);
    const RECT box = SearchBox();
    // The field's text after the magnifier, inside its frame.
    const int frame = controls::FocusFrameWidth();
    // A square as wide as the box is high is kept free for the magnifier, which OnPaint draws.
    const int sign = box.bottom - box.top;
    MoveWindow(GetDlgItem(dialog_, kSearchId), box.left + sign, box.top + frame, box.right - box.left - sign - frame - Scale(2),
        box.bottom - box.top - 2 * frame, FALSE);
    const int listTop = box.bottom + margin;
    // In a very low window the list would start below the bottom edge; its height then becomes 0
    // instead of negative.
    MoveWindow(GetDlgItem(dialog_, kListId), 0, listTop, client.right, std::max(0, static_cast<int>(client.bottom) - listTop),
        FALSE);
}

void ChooserDialog::OnPaint()
{
    PAINTSTRUCT paint{};
    HDC dc = BeginPaint(dialog_, &paint);
    if (!dc)
        return;
    RECT client{};
    GetClientRect(dialog_, &client);
    controls::FillSolid(dc, client, GetSysColor(COLOR_STATIC));
    // The search field: a framed box with a magnifier, in the look of a
    // focused field, since typing always goes there.
    const RECT box = SearchBox();
    controls::FillSolid(dc, box, GetSysColor(COLOR_WINDOW));
    controls::FrameSolid(dc, box, controls::FocusColor(), controls::FocusFrameWidth());
    const int size = box.bottom - box.top;
    // In a box 24 high the lens is 24 * 9 / 20 = 10 across, and its ring starts 6 from the left
    // and 4 from the top.
    const int lens = size * 9 / 20;
    const RECT ring{box.left + size / 4, box.top + size / 5, box.left + size / 4 + lens, box.top + size / 5 + lens};
    const COLORREF ink = controls::Blend(GetSysColor(COLOR_WINDOWTEXT), GetSysColor(COLOR_WINDOW), 110);
    controls::FillDisc(dc, ring, ink);
    // The ring is a disc of ink with a smaller disc in the field's colour on top, so the hole has
    // to be drawn second.
    RECT hole = ring;
    const int stroke = std::max(2, Scale(2));
    InflateRect(&hole, -stroke, -stroke);
    controls::FillDisc(dc, hole, GetSysColor(COLOR_WINDOW));
    // The handle starts slightly inside the ring's bounding square, whose corner the circle does
    // not reach. For a lens of 10 it runs from 1 inside that corner to 3 beyond it.
    const POINT handle[] = {{ring.right - lens / 7, ring.bottom - lens / 7}, {ring.right + lens / 3, ring.bottom + lens / 3}};
    controls::DrawStroke(dc, handle, 2, stroke, ink);
    EndPaint(dialog_, &paint);
}

INT_PTR ChooserDialog::OnControlColor(HDC dc, HWND control)
{
    // The other static control, the prompt, keeps the default colours.
    if (control != GetDlgItem(dialog_, kSearchId))
        return FALSE;
    // The hint is grey; what was typed is in the text colour.
    SetTextColor(dc, GetSysColor(chooser_.Typed().empty() ? COLOR_GRAYTEXT : COLOR_WINDOWTEXT));
    SetBkColor(dc, GetSysColor(COLOR_WINDOW));
    // The same colour as the box OnPaint fills, so the control does not show as a patch. A system
    // colour brush belongs to the system and is not deleted.
    return reinterpret_cast<INT_PTR>(GetSysColorBrush(COLOR_WINDOW));
}

// Returns true for a message it has dealt with. Keys for windows outside the dialog, and keys that
// are not navigation keys, are left alone.
bool ChooserDialog::FilterKey(const MSG& message)
{
    if (!dialog_ || (message.hwnd != dialog_ && !IsChild(dialog_, message.hwnd)))
        return false;
    if (message.message != WM_KEYDOWN && message.message != WM_KEYUP)
        return false;
    const UINT key = static_cast<UINT>(message.wParam);
    if (!IsNavigationKey(key))
        return false;
    // The release is taken along with its press but does nothing, so one press acts once.
    if (message.message == WM_KEYUP)
        return true;
    switch (key) {
    case VK_UP:
        Move(-1);
        return true;
    case VK_DOWN:
        Move(1);
        return true;
    case VK_TSOFT1:
    case VK_TACTION:
        Choose();
        return true;
    case VK_TSOFT2:
        Leave();
        return true;
    default:
        // Back: the last typed character, or the dialog when there is none.
        if (chooser_.Typed().empty()) {
            Leave();
            return true;
        }
        chooser_.Backspace();
        ShowTyped();
        return true;
    }
}

INT_PTR ChooserDialog::OnCommand(WORD id)
{
    // IDOK and IDCANCEL also come from automation and from other threads.
    switch (id) {
    case IDOK:
        Choose();
        return TRUE;
    case IDCANCEL:
        Leave();
        return TRUE;
    default:
        return FALSE;
    }
}

void ChooserDialog::OnChar(char16_t c)
{
    // Control characters are not text: a backspace arriving as 0x08 is dropped here, since
    // FilterKey already handles the Back key. Once 64 units have been typed, further ones are
    // ignored.
    if (c < 0x20 || c == 0x7F || chooser_.Typed().size() >= kMaxTyped)
        return;
    chooser_.Type(c);
    ShowTyped();
}

// Brings the search field, the list and the soft keys in line with the chooser. It has to follow
// each change of the typed text, and it also fills the dialog for the first time.
void ChooserDialog::ShowTyped()
{
    const std::u16string& typed = chooser_.Typed();
    SetDlgItemTextW(dialog_, kSearchId, typed.empty() ? kSearchHint : typed.c_str());
    const HWND list = GetDlgItem(dialog_, kListId);
    // Having no entries at all is told apart from having entries that the typed text filters out.
    const std::u16string empty = chooser_.Entries().empty() ? NoCandidatesText(request_.required) : kNoMatchText;
    // This text and the rows below are locals passed by address. SendMessageW returns after the
    // list has handled the message, so the list must take what it needs during the call.
    SendMessageW(list, kSetEmptyTextMessage, 0, reinterpret_cast<LPARAM>(empty.c_str()));
    std::vector<ChooserRow> rows;
    rows.reserve(chooser_.Visible().size());
    // Visible holds positions in Entries, in the order in which the rows are shown.
    for (std::size_t index : chooser_.Visible()) {
        const ChooserEntry& entry = chooser_.Entries()[index];
        rows.push_back(ChooserRow{entry.name, entry.value, KindLetter(entry.property)});
    }
    SendMessageW(list, kSetRowsMessage, static_cast<WPARAM>(chooser_.Selection()), reinterpret_cast<LPARAM>(&rows));
    ShowSoftKeys();
}

// Sends only the selection, for moves that leave the rows as ShowTyped last set them.
void ChooserDialog::ShowSelection()
{
    SendDlgItemMessageW(dialog_, kListId, kSetSelectionMessage, static_cast<WPARAM>(chooser_.Selection()), 0);
}

// Select is enabled only while an entry is selected, so this runs after every change of the rows.
void ChooserDialog::ShowSoftKeys()
{
    user::SetSoftKeys(dialog_, display::SoftKey{u"Select", chooser_.Selected() != nullptr},
        display::SoftKey{u"Cancel", true});
}

void ChooserDialog::Move(int delta)
{
    chooser_.MoveSelection(delta);
    ShowSelection();
}

void ChooserDialog::Choose()
{
    const ChooserEntry* entry = chooser_.Selected();
    // With nothing to select, as when no name matches, the key has no effect and the dialog stays
    // open.
    if (!entry)
        return;
    // The dialog ends even when writing fails; Run then returns that error, for example
    // E_OUTOFMEMORY.
    result_ = WriteChooseResult(*entry, chooseContact_);
    EndDialog(dialog_, IDOK);
}

// Leaves the caller's structure unwritten; the result code alone tells the caller that nothing was
// chosen.
void ChooserDialog::Leave()
{
    result_ = HRESULT_FROM_WIN32(ERROR_CANCELLED);
    EndDialog(dialog_, IDCANCEL);
}

}  // namespace nimbrel::pim
