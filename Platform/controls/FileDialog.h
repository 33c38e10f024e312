// The open and save file dialogs: full screen, the folder shown at the top,
// its sub-folders and the files of the chosen type in a list, a name field
// and the types on a spinner; Select and Cancel on the soft keys.
//
// Up and Down move through the list and between the fields; Action on a
// folder opens it, on ".." goes up, on a file (or in the name field) picks
// it. Back deletes in the name field while it has something to delete and
// cancels the dialog otherwise. A save asks before it replaces a file
// (OFN_OVERWRITEPROMPT); an open refuses a missing file (OFN_FILEMUSTEXIST).
#pragma once

#include <string>
#include <vector>

#include "winbase.h"
#include "wingdi.h"
#include "winuser.h"
#include "commdlg.h"

#include "controls/DeviceFolder.h"
#include "controls/FileFilters.h"
#include "user/ScopedKeyFilter.h"

namespace nimbrel::controls {

class FileDialog {
public:
    enum class Kind { Open, Save };

    FileDialog(OPENFILENAMEW& request, Kind kind);
    ~FileDialog();
    FileDialog(const FileDialog&) = delete;
    FileDialog& operator=(const FileDialog&) = delete;

    // TRUE with the chosen path in the request; FALSE when cancelled
    // (error 0) or on an error (the CommDlgExtendedError code in *error).
    BOOL Run(DWORD* error);

private:
    static INT_PTR CALLBACK Proc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
    INT_PTR OnInitDialog(HWND dialog);
    INT_PTR OnCommand(WORD id, WORD code);
    void LayOut();
    bool FilterKey(const MSG& message);

    // Shows `folder` and selects the entry named `select`, if any.
    void ShowFolder(const std::u16string& folder, const std::u16string& select);
    const FileFilter* CurrentFilter() const;
    void OnSelectionChanged();
    void OnEntryActivated();
    void OnTypeChanged();
    // The name field or the list's file, checked; ends the dialog when
    // the choice stands.
    void Accept();
    void Finish(const std::u16string& path);
    void Refuse(const std::u16string& text);
    std::u16string NameFieldText() const;

    OPENFILENAMEW& request_;
    Kind kind_;
    std::vector<FileFilter> filters_;
    std::size_t filterIndex_ = 0;
    std::u16string folder_;
    std::u16string initialName_;
    std::vector<FolderEntry> entries_;
    bool hasParentEntry_ = false;
    HWND dialog_ = nullptr;
    HFONT font_ = nullptr;
    HFONT boldFont_ = nullptr;
    user::ScopedKeyFilter keyFilter_;
    DWORD error_ = 0;
};

}  // namespace nimbrel::controls
