// Drives the backup feature's dialogs on every thread they run on (the
// progress dialog's message boxes run on the worker): whenever a thread is
// about to wait, the platform's idle hook looks at the window in front. A
// message box is recorded and answered with the next key of the answers
// (Return when none is left); any other dialog gets its template's action,
// which runs at every idle moment while that dialog is in front, so the
// action decides itself when it has done its part.
#pragma once

#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "windows.h"

namespace nimbrel::test {

class BackupUi {
public:
    using Action = std::function<void(HWND dialog)>;

    explicit BackupUi(std::map<WORD, Action> actions = {}, std::deque<UINT> answers = {});
    ~BackupUi();
    BackupUi(const BackupUi&) = delete;
    BackupUi& operator=(const BackupUi&) = delete;

    // The texts of the message boxes shown so far.
    std::vector<std::u16string> Boxes() const;
    // The first box's caption.
    std::u16string Caption() const;

private:
    void OnIdle();

    std::map<WORD, Action> actions_;
    mutable std::mutex mutex_;
    std::deque<UINT> answers_;
    std::vector<std::u16string> boxes_;
    std::u16string caption_;
    HWND answered_ = nullptr;
};

// Sends IDCANCEL to the progress dialog, as its Cancel soft key does, when
// the counter is set to `counter` ("1/3"): inside the worker's own update,
// so that the cancel lands while that message is in hand. Installed on the
// dialog once, as the action for template 613.
BackupUi::Action CancelAtCounter(std::u16string counter);

// The template id of a window, as automation shows it.
WORD TemplateOf(HWND window);

}  // namespace nimbrel::test
