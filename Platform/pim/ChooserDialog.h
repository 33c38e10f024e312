// The contact chooser's screen: a full-screen modal dialog on the calling
// thread, owned by the request's owner (whose top-level window the dialog
// manager disables for the run). At the top the caller's prompt, if any,
// and the search field with what was typed; below it the list of entries.
//
// Letters and digits typed narrow the list (ContactChooser does the
// matching); Back deletes the last typed character, and with nothing typed
// leaves without a choice. Up and Down move through the list; Action or the
// left soft key (Select) chooses, the right soft key (Cancel) leaves. With
// nothing to choose, Select is off and only Cancel and Back work.
#pragma once

#include <string>
#include <vector>

#include "winbase.h"
#include "wingdi.h"
#include "winuser.h"
#include "pimstore.h"

#include "pim/ChooseRequest.h"
#include "pim/ContactChooser.h"
#include "user/ScopedKeyFilter.h"

namespace nimbrel::pim {

class ChooserDialog {
public:
    // `chooser` and `chooseContact` outlive the dialog; the choice is
    // written into `chooseContact` (WriteChooseResult).
    ChooserDialog(const ChooseRequest& request, ContactChooser& chooser, CHOOSECONTACT& chooseContact);
    ~ChooserDialog();
    ChooserDialog(const ChooserDialog&) = delete;
    ChooserDialog& operator=(const ChooserDialog&) = delete;

    // S_OK with the choice written; HRESULT_FROM_WIN32(ERROR_CANCELLED)
    // when the user left; E_FAIL when the screen could not be shown, or
    // the failure of writing the choice.
    HRESULT Run();

    // The text shown when no contact has what the request requires.
    static std::u16string NoCandidatesText(const std::vector<CEPROPID>& required);

private:
    static INT_PTR CALLBACK Proc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
    INT_PTR OnInitDialog(HWND dialog);
    INT_PTR OnCommand(WORD id);
    INT_PTR OnControlColor(HDC dc, HWND control);
    void OnPaint();
    void OnChar(char16_t c);
    bool FilterKey(const MSG& message);

    void LayOut();
    RECT SearchBox() const;
    void MakeFonts();
    // Everything that follows the typed text: the search field, the rows,
    // the empty text and the soft keys.
    void ShowTyped();
    void ShowSelection();
    void ShowSoftKeys();
    void Move(int delta);
    void Choose();
    void Leave();

    const ChooseRequest& request_;
    ContactChooser& chooser_;
    CHOOSECONTACT& chooseContact_;
    HRESULT result_;
    HWND dialog_ = nullptr;
    HFONT font_ = nullptr;
    HFONT nameFont_ = nullptr;
    HFONT numberFont_ = nullptr;
    user::ScopedKeyFilter keyFilter_;
};

}  // namespace nimbrel::pim
