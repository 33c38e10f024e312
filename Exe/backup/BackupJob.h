// One backup, restore or export run behind the progress dialog (613).
//
// The dialog runs on the user-interface thread. 500 ms after it opens it
// starts a worker thread that does the whole run (RunJob): it opens its own
// session with the SMS store, walks or recreates the messages one at a time,
// shows the progress in the dialog's controls, and finally ends the dialog
// with OK, or with Cancel and Failed() set after telling the user of the
// failure. The two threads share only the cancel and failed flags; the
// worker reaches the dialog only through window messages, which the
// user-interface thread serves from the dialog's loop.
//
// A cancelled run is not a failure: the message in hand is completed, the
// rest is left, and the dialog ends with OK. A restore that was cancelled, or
// that could not recreate every saved text, says so before it ends.
//
// Messages of a backup with deleteAfter are deleted only once the volume has
// been written and read back: the volume becomes the file when it is closed,
// so deleting each message as it is stored could lose it if the file could
// not be written in the end.
#pragma once

#include <atomic>

#include "app/SecretText.h"
#include "app/framework/DialogBase.h"
#include "backup/BackupOptions.h"
#include "backup/BackupVolume.h"
#include "backup/ExportFile.h"
#include "messaging/SmsStore.h"
#include "windows.h"

class BackupJob : public DialogBase {
public:
    // The timer that starts the worker, and its delay.
    static constexpr UINT_PTR StartTimer = 1124;
    static constexpr UINT StartDelay = 500;

    // The options stay the caller's and outlive the job.
    explicit BackupJob(BackupOptions& options);
    // Waits for a worker that is still returning, then closes the volume, the
    // export file and the store session.
    ~BackupJob() override;

    // Runs the progress dialog modally, owned by `owner`; IDOK, IDCANCEL, or
    // -1 when the dialog cannot be made.
    INT_PTR Run(HWND owner);

    LRESULT ProcessMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam, bool& handled) override;

    // The run failed (and the user was told), or the worker could not start.
    bool Failed() const { return failed_; }
    // The user asked to cancel.
    bool CancelRequested() const { return cancel_; }

private:
    void OnInitDialog();
    void OnTimer(UINT_PTR timer);
    bool OnCommand(WPARAM wParam);
    void OnSize();
    void OnDestroy();

    static DWORD WINAPI WorkerThread(LPVOID job);
    // The whole run, on the worker thread; ends the dialog.
    void RunJob();
    HRESULT BackupOrExport();
    HRESULT ProcessFolder(SmsFolder folder);
    static HRESULT HandleMessageThunk(const MessageRecord* record, void* job, DWORD* stop);
    HRESULT HandleMessage(const MessageRecord& record, DWORD& stop);
    HRESULT DeleteBackedUpMessages();
    HRESULT DeleteBackedUpFolder(SmsFolder folder);
    HRESULT Restore();
    void ReportRestore();

    HRESULT StartFolderProgress(SmsFolder folder);
    void SetRange(DWORD total);
    void StepProgress();
    void SetStatus(UINT stringId);
    void ShowMessage(LPCWSTR text, UINT icon);
    bool Included(SmsFolder folder) const;

    HWND menuBar_ = nullptr;
    std::atomic<bool> failed_{false};
    std::atomic<bool> cancel_{false};
    HANDLE thread_ = nullptr;
    BackupVolume volume_;
    BackupOptions& options_;
    SmsStore store_;
    ExportFile exportFile_;
    DWORD position_ = 0;
    DWORD total_ = 0;

    // Worker only: the volume's password for the run, and a restore's counts.
    SecretText password_;
    DWORD restored_ = 0;
    DWORD notRestored_ = 0;
    DWORD records_ = 0;
    bool stopped_ = false;
};
