/*
 * Runs one backup, export or restore on a worker thread while a modal dialog shows its progress
 * and offers Cancel. Run opens the dialog, a one-shot timer set during its setup creates the
 * thread, and RunJob carries the operation through and ends the dialog with IDOK or IDCANCEL. The
 * dialog sets cancel_ and the worker reads it between messages, while the worker sends its
 * progress to the window. A backup that deletes afterwards closes its volume, reopens it for
 * reading and walks the folders again against its records.
 */
#include "backup/BackupJob.h"

#include "aygshell.h"
#include "commctrl.h"
#include "strsafe.h"

#include "app/AppGlobals.h"
#include "app/ResourceString.h"
#include "app/UtilityLibrary.h"
#include "app/framework/ControlLayout.h"
#include "app/framework/DialogSetup.h"
#include "app/framework/ModalDialog.h"
#include "backup/BackupRecord.h"
#include "resources/resource.h"

namespace {

// Joins the two halves so that times compare as one number: high 1 and low 5 give 4294967301.
ULONGLONG Ticks(const FILETIME& time)
{
    return (static_cast<ULONGLONG>(time.dwHighDateTime) << 32) | time.dwLowDateTime;
}

// The walk of one folder beside the records of that folder in the written
// volume, both newest first: a message is deleted only when the volume holds
// its exact copy.
struct DeletePass {
    BackupVolume* volume = nullptr;
    SmsFolder folder = SmsFolder::Inbox;
    BackupVolume::RecordBuffer buffer;
    BackupRecord pending;
    bool havePending = false;
    HRESULT error = S_OK;

    // Moves to the next record of the folder.
    void Advance()
    {
        havePending = false;
        while (SUCCEEDED(error)) {
            bool end = false;
            error = volume->NextRecord(buffer, end);
            if (FAILED(error) || end)
                return;
            pending = BackupRecord::FromProperties(buffer.Properties(), buffer.Count());
            // Records of the other folder are passed over, as are those without a time, which
            // could not be placed in the newest-first order.
            if (pending.folder == static_cast<DWORD>(folder) && pending.hasTime) {
                havePending = true;
                return;
            }
        }
    }
};

}  // namespace

BackupJob::BackupJob(BackupOptions& options) : options_(options), store_(App.MainWindow.Settings) {}

BackupJob::~BackupJob()
{
    // The worker's last act is ending the dialog; it may still be returning.
    if (thread_) {
        WaitForSingleObject(thread_, INFINITE);
        CloseHandle(thread_);
    }
    volume_.Close();
    exportFile_.Close();
    store_.Close();
}

INT_PTR BackupJob::Run(HWND owner)
{
    return RunModalDialog(owner, IDD_BACKUP_PROGRESS, *this);
}

LRESULT BackupJob::ProcessMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam, bool& handled)
{
    // The base class sees the message first and its answer is kept: a message this dialog does not
    // take, such as an unknown command, returns that answer and the base's own handled value.
    const LRESULT unhandled = DialogBase::ProcessMessage(window, message, wParam, lParam, handled);
    const bool baseHandled = handled;
    handled = true;
    switch (message) {
    case WM_INITDIALOG:
        OnInitDialog();
        return 0;
    case WM_TIMER:
        OnTimer(wParam);
        return 0;
    case WM_COMMAND:
        if (OnCommand(wParam))
            return 0;
        break;
    case WM_SIZE:
        OnSize();
        return 0;
    case WM_DESTROY:
        OnDestroy();
        return 0;
    default:
        break;
    }
    handled = baseHandled;
    return unhandled;
}

void BackupJob::OnInitDialog()
{
    MakeFullScreen(Window);
    if (FAILED(CreateMenuBar(Window, App.ResourceLibrary, IDR_MENUBAR_PROGRESS, &menuBar_, false))) {
        EndDialog(Window, IDCANCEL);
        return;
    }
    // Cancel is offered only while there is something to cancel.
    SHEnableSoftkey(menuBar_, IDCANCEL, FALSE, FALSE);
    SetControlsFont(Window, App.MainWindow.Settings.BoldFont.get(), {IDC_LABEL1});
    // The timer starts the worker, so this handler returns before the worker sends anything to the
    // window. Without a timer no worker would ever end the dialog, so it ends here.
    if (!SetTimer(Window, StartTimer, StartDelay, nullptr))
        EndDialog(Window, IDCANCEL);
}

void BackupJob::OnTimer(UINT_PTR timer)
{
    if (timer != StartTimer)
        return;
    // A timer repeats until killed, and a tick already queued can still arrive afterwards; the
    // check of thread_ keeps that one from starting a second worker.
    KillTimer(Window, StartTimer);
    if (thread_)
        return;
    thread_ = CreateThread(nullptr, 0, WorkerThread, this, 0, nullptr);
    if (thread_)
        return;
    failed_ = true;
    EndDialog(Window, IDCANCEL);
}

// True claims the command. Cancel just raises a flag, because ending the dialog here would take
// the window away while the worker still sends to it.
bool BackupJob::OnCommand(WPARAM wParam)
{
    switch (LOWORD(wParam)) {
    case IDCANCEL:
        // The worker ends the dialog once the message in hand is done.
        cancel_ = true;
        return true;
    case IDOK:
        return true;
    default:
        return false;
    }
}

void BackupJob::OnSize()
{
    StretchAcross(Window, {IDC_LABEL1, IDC_PROGRESS, IDC_LABEL2});
}

void BackupJob::OnDestroy()
{
    KillTimer(Window, StartTimer);
    if (!menuBar_)
        return;
    DestroyWindow(menuBar_);
    menuBar_ = nullptr;
}

DWORD WINAPI BackupJob::WorkerThread(LPVOID job)
{
    static_cast<BackupJob*>(job)->RunJob();
    return 0;
}

// Holds the first failure in result and does further work only while it is a success; the closing
// steps run in either case. The message boxes also come from this thread, so they precede
// EndDialog, while their owner window still exists.
void BackupJob::RunJob()
{
    cancel_ = false;
    HRESULT result = store_.Open();
    if (SUCCEEDED(result) && options_.operation != BackupOperation::Export)
        result = App.MainWindow.Settings.ReadBackupPassword(password_);
    if (SUCCEEDED(result)) {
        switch (options_.operation) {
        case BackupOperation::Backup:
        case BackupOperation::Export:
            result = BackupOrExport();
            break;
        case BackupOperation::Restore:
            result = volume_.Open(options_.path, BackupOperation::Restore, password_.Text());
            if (SUCCEEDED(result))
                result = Restore();
            break;
        default:
            result = E_INVALIDARG;
            break;
        }
    }

    // A backup exists only once its volume has been written.
    const HRESULT closed = volume_.Close();
    if (SUCCEEDED(result) && options_.operation == BackupOperation::Backup)
        result = closed;
    exportFile_.Close();
    // Deleting comes after a successful close, because it opens the same path for reading, and
    // before the password is cleared, because that opening needs it.
    if (SUCCEEDED(result) && options_.operation == BackupOperation::Backup && options_.deleteAfter)
        result = DeleteBackedUpMessages();
    volume_.Close();
    password_.Clear();
    store_.Close();

    SHEnableSoftkey(menuBar_, IDCANCEL, FALSE, FALSE);
    SetStatus(IDS_STATUS_FINISHED);
    if (FAILED(result)) {
        failed_ = true;
        ShowMessage(ResourceString(IDS_ERR_OPERATION), MB_ICONWARNING);
        EndDialog(Window, IDCANCEL);
        return;
    }
    if (options_.operation == BackupOperation::Restore)
        ReportRestore();
    EndDialog(Window, IDOK);
}

HRESULT BackupJob::BackupOrExport()
{
    SHEnableSoftkey(menuBar_, IDCANCEL, FALSE, TRUE);
    const HRESULT opened = options_.operation == BackupOperation::Export
                               ? exportFile_.Create(options_.path)
                               : volume_.Open(options_.path, BackupOperation::Backup, password_.Text());
    if (FAILED(opened))
        return opened;
    // The Inbox comes before Sent, and a failure in it leaves Sent unprocessed. With neither
    // folder chosen the result is S_OK, with the output opened but no message written.
    if (!options_.includeInbox)
        return options_.includeSent ? ProcessFolder(SmsFolder::Sent) : S_OK;
    const HRESULT inbox = ProcessFolder(SmsFolder::Inbox);
    if (FAILED(inbox) || !options_.includeSent)
        return inbox;
    return ProcessFolder(SmsFolder::Sent);
}

HRESULT BackupJob::ProcessFolder(SmsFolder folder)
{
    position_ = 0;
    // A cancel during the Inbox skips Sent with S_OK, so the messages already written can still
    // make a completed backup.
    if (cancel_)
        return S_OK;
    const HRESULT started = StartFolderProgress(folder);
    if (FAILED(started))
        return started;
    // Messages are deleted (deleteAfter) only after the volume is written.
    return store_.EnumerateFolder(folder, HandleMessageThunk, false, false, this);
}

HRESULT BackupJob::HandleMessageThunk(const MessageRecord* record, void* job, DWORD* stop)
{
    if (!record || !job || !stop)
        return E_INVALIDARG;
    return static_cast<BackupJob*>(job)->HandleMessage(*record, *stop);
}

HRESULT BackupJob::HandleMessage(const MessageRecord& record, DWORD& stop)
{
    StepProgress();
    if (!Included(record.folder))
        return S_OK;
    const HRESULT result = options_.operation == BackupOperation::Export ? exportFile_.WriteLine(record)
                                                                         : volume_.WriteRecord(record);
    // A cancel takes effect after the write, so the message in hand is not left out; a failed
    // write returns its own error instead.
    if (SUCCEEDED(result) && cancel_)
        stop = 1;
    return result;
}

HRESULT BackupJob::DeleteBackedUpMessages()
{
    // Read back, the written volume is checked as a whole with the password
    // before anything is deleted.
    HRESULT result = volume_.Open(options_.path, BackupOperation::Restore, password_.Text());
    if (FAILED(result))
        return result;
    if (options_.includeInbox) {
        result = DeleteBackedUpFolder(SmsFolder::Inbox);
        if (FAILED(result))
            return result;
    }
    if (options_.includeSent)
        return DeleteBackedUpFolder(SmsFolder::Sent);
    return S_OK;
}

HRESULT BackupJob::DeleteBackedUpFolder(SmsFolder folder)
{
    DWORD records = 0;
    HRESULT result = volume_.CountRecords(records);
    if (FAILED(result) || records == 0)
        return result;
    // Each folder has to read the volume from its start: the pass over the Inbox may have moved
    // past records that Sent needs.
    result = volume_.Rewind();
    if (FAILED(result))
        return result;
    DeletePass pass;
    pass.volume = &volume_;
    pass.folder = folder;
    pass.Advance();
    if (FAILED(pass.error))
        return pass.error;
    if (!pass.havePending)
        return S_OK;
    result = StartFolderProgress(folder);
    if (FAILED(result))
        return result;

    struct Context {
        BackupJob* job;
        DeletePass* pass;
    } context{this, &pass};
    // Merges two newest-first sequences; in any other order records would be dropped before their
    // message comes. With records at 50, 40 and 30 and messages at 40, 35 and 30, the first
    // message drops record 50 and matches 40. Message 35 finds 30 pending, which is not newer, and
    // stays. Message 30 matches and ends the walk. S_OK gives a message up for deletion, E_FAIL
    // keeps it.
    const auto keepOrDelete = [](const MessageRecord* record, void* raw, DWORD* stop) -> HRESULT {
        auto& [job, pass] = *static_cast<Context*>(raw);
        job->StepProgress();
        FILETIME time{};
        if (!record || !record->time || !SystemTimeToFileTime(record->time, &time))
            return E_FAIL;
        // Records newer than the message belong to messages that are gone.
        while (pass->havePending && Ticks(pass->pending.localTime) > Ticks(time))
            pass->Advance();
        HRESULT answer = E_FAIL;
        // An equal time is not enough; Matches decides. A matched record is used up at once, so it
        // cannot stand for a second, identical message.
        if (pass->havePending && pass->pending.Matches(*record)) {
            pass->Advance();
            answer = S_OK;
        }
        // Nothing older is in the volume: every message left stays. A cancel
        // does not stop this pass: what was backed up is deleted as asked.
        if (!pass->havePending)
            *stop = 1;
        return answer;
    };
    result = store_.EnumerateFolder(folder, keepOrDelete, false, true, &context);
    if (FAILED(result))
        return result;
    // A read error in the pass ends the walk just as the end of the volume does, so it has to be
    // reported from here.
    return pass.error;
}

HRESULT BackupJob::Restore()
{
    position_ = 0;
    DWORD count = 0;
    // The records are counted before any folder is emptied, so a backup that cannot be counted or
    // holds nothing leaves the folders as they were.
    if (FAILED(volume_.CountRecords(count)))
        return E_FAIL;
    if (count == 0) {
        ShowMessage(ResourceString(IDS_ERR_EMPTY_BACKUP), MB_ICONINFORMATION);
        return E_FAIL;
    }
    if (options_.emptyBeforeRestore) {
        SetStatus(IDS_STATUS_EMPTYING);
        const HRESULT emptied = EmptyFolders(Window, options_.includeInbox, store_.GetFolder(SmsFolder::Inbox),
            options_.includeSent, store_.GetFolder(SmsFolder::Sent));
        if (FAILED(emptied))
            return emptied;
    }
    SHEnableSoftkey(menuBar_, IDCANCEL, FALSE, TRUE);
    SetStatus(IDS_STATUS_RESTORING);
    records_ = 0;
    notRestored_ = 0;
    stopped_ = false;
    SetRange(count);
    const HRESULT read = volume_.ReadRecords([this](const CEPROPVAL* properties, WORD propertyCount, bool& stop) {
        const HRESULT restored = RestoreRecord(
            properties, propertyCount, options_.includeInbox, options_.includeSent, store_);
        ++records_;
        if (FAILED(restored))
            ++notRestored_;
        StepProgress();
        if (cancel_) {
            // With 10 records, a cancel seen after the 7th sets stopped_, while one seen after the
            // 10th does not, as nothing was left out.
            stopped_ = records_ < total_;
            stop = true;
        }
    });
    return FAILED(read) ? E_FAIL : S_OK;
}

// A restore that left the folders incomplete says so: the user may have
// emptied them first.
void BackupJob::ReportRestore()
{
    WCHAR text[512] = {};
    if (stopped_ &&
        SUCCEEDED(StringCchPrintfW(text, ARRAYSIZE(text), ResourceString(IDS_RESTORE_STOPPED),
                      static_cast<int>(records_), static_cast<int>(total_))))
        ShowMessage(text, MB_ICONWARNING);
    if (notRestored_ > 0 &&
        SUCCEEDED(StringCchPrintfW(text, ARRAYSIZE(text), ResourceString(IDS_RESTORE_INCOMPLETE),
                      static_cast<int>(notRestored_))))
        ShowMessage(text, MB_ICONWARNING);
}

HRESULT BackupJob::StartFolderProgress(SmsFolder folder)
{
    position_ = 0;
    ULONG count = 0;
    // The total is the folder's own item count, so in the deletion pass the counter can stop short
    // of it, once no record is left to match.
    const HRESULT result = GetContentCount(store_.GetFolder(folder), &count);
    if (FAILED(result))
        return result;
    SetRange(count);
    SetStatus(folder == SmsFolder::Inbox ? IDS_FOLDER_INBOX : IDS_FOLDER_SENT);
    return S_OK;
}

void BackupJob::SetRange(DWORD total)
{
    total_ = total;
    SendDlgItemMessageW(Window, IDC_PROGRESS, PBM_SETRANGE32, 0, static_cast<LPARAM>(total));
    SendDlgItemMessageW(Window, IDC_PROGRESS, PBM_SETPOS, 0, 0);
}

// Called on the worker thread: each send waits until the dialog's thread has handled it, so that
// thread must keep processing messages while the job runs.
void BackupJob::StepProgress()
{
    ++position_;
    SendDlgItemMessageW(Window, IDC_PROGRESS, PBM_SETPOS, position_, 0);
    WCHAR counter[32] = {};
    StringCchPrintfW(counter, ARRAYSIZE(counter), u"%d/%d", static_cast<int>(position_), static_cast<int>(total_));
    SetDlgItemTextW(Window, IDC_LABEL2, counter);
}

void BackupJob::SetStatus(UINT stringId)
{
    SetDlgItemTextW(Window, IDC_LABEL1, ResourceString(stringId));
}

void BackupJob::ShowMessage(LPCWSTR text, UINT icon)
{
    MessageBoxW(Window, text, App.MainWindow.Settings.AppTitle.get(), MB_OK | icon);
}

// A folder other than Inbox and Sent counts as included, so HandleMessage writes its records too.
bool BackupJob::Included(SmsFolder folder) const
{
    if (folder == SmsFolder::Inbox)
        return options_.includeInbox;
    if (folder == SmsFolder::Sent)
        return options_.includeSent;
    return true;
}
