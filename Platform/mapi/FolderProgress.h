// The progress screen of a folder being emptied (EmptyFolder with
// FOLDER_DIALOG): a full-screen window over the owner's, with the folder's
// name, a progress bar that advances per batch, the count so far, and a
// Cancel soft key (Back does the same) that stops the emptying as a progress
// object's cancel does.
//
// The work runs on the calling thread, so the screen is a modeless dialog
// that the work serves between batches: everything waiting for the thread is
// handled (keys, paints, what other threads send), then what a waiting
// thread does when idle (the screen is composed, the test hook runs). The
// owner's top-level window is disabled meanwhile, as under a modal dialog.
// The owner may be a window of another thread, as when a worker thread
// empties folders under the user-interface thread's progress dialog.
#pragma once

#include <string>

#include "winbase.h"
#include "wingdi.h"
#include "winuser.h"
#include "mapidefs.h"

namespace nimbrel::mapi {

class FolderProgress {
public:
    FolderProgress(std::u16string folderName, ULONG total);
    ~FolderProgress();
    FolderProgress(const FolderProgress&) = delete;
    FolderProgress& operator=(const FolderProgress&) = delete;

    // Shows the screen over `owner`. Nothing is shown for a null owner or
    // one that is not a window; the work then goes on without a screen.
    void Show(HWND owner);

    // Shows that `done` of the total are deleted and serves the thread.
    // False once the user has cancelled; true always without a screen.
    bool Advance(ULONG done);

    HWND Window() const { return dialog_; }

private:
    static INT_PTR CALLBACK Proc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
    INT_PTR OnInitDialog(HWND dialog);
    INT_PTR OnControlColor(HDC dc, HWND control);
    void OnPaint();
    void DrawEnvelope(HDC dc) const;
    void Cancel();
    void LayOut();
    // Handles what waits for the thread, at most a bounded number of
    // messages so that a window that keeps posting cannot stall the work.
    void Drain();
    void Serve();
    void Close();

    std::u16string folderName_;
    ULONG total_;
    HWND dialog_ = nullptr;
    HWND ownerTop_ = nullptr;
    bool ownerDisabled_ = false;
    bool cancelled_ = false;
    // A quit message taken while serving; posted again when the screen goes.
    bool quit_ = false;
    int quitCode_ = 0;
    HFONT font_ = nullptr;
    HFONT boldFont_ = nullptr;
};

}  // namespace nimbrel::mapi
