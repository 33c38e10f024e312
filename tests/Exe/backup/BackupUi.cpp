/*
 * Plays the user for dialogs that may run on several threads. The idle hook calls OnIdle, which
 * answers a message box with a key or hands any other dialog to its action. CancelAtCounter
 * supplies such an action: it puts CounterProc in front of the counter label's own procedure and
 * cancels when the awaited text arrives. The mutex guards the recorded boxes and the answers.
 */
#include "BackupUi.h"

#include "controls/DialogAccess.h"
#include "resources/resource.h"
#include "user/DialogInfo.h"
#include "user/Keyboard.h"
#include "user/TestHook.h"

namespace nimbrel::test {
namespace {

constexpr int BoxTextId = 100;

std::u16string TextOf(HWND window)
{
    WCHAR text[512] = {};
    GetWindowTextW(window, text, ARRAYSIZE(text));
    return text;
}

// The counter label's procedure while a cancel is armed on it.
struct CancelTrigger {
    std::u16string counter;
    WNDPROC previous = nullptr;
    bool fired = false;
};
// A window procedure receives no context of its own, so the trigger is found here, and only one
// can be armed at a time.
CancelTrigger* armed = nullptr;

LRESULT CALLBACK CounterProc(HWND label, UINT message, WPARAM wParam, LPARAM lParam)
{
    CancelTrigger* trigger = armed;
    // The label's own procedure goes first, so the counter is already set when the cancel is sent.
    const LRESULT result = CallWindowProcW(trigger->previous, label, message, wParam, lParam);
    if (message == WM_SETTEXT && !trigger->fired && lParam &&
        std::u16string(reinterpret_cast<LPCWSTR>(lParam)) == trigger->counter) {
        trigger->fired = true;
        SendMessageW(GetParent(label), WM_COMMAND, MAKEWPARAM(IDCANCEL, 0), 0);
    }
    // The last message a window receives, so the trigger can be freed here and the next dialog can
    // arm a new one.
    if (message == WM_NCDESTROY) {
        SetWindowLongPtrW(label, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(trigger->previous));
        armed = nullptr;
        delete trigger;
    }
    return result;
}

}  // namespace

WORD TemplateOf(HWND window)
{
    return user::DialogTemplateId(window);
}

BackupUi::BackupUi(std::map<WORD, Action> actions, std::deque<UINT> answers)
    : actions_(std::move(actions)), answers_(std::move(answers))
{
    user::test::SetIdleHook([this] { OnIdle(); });
}

BackupUi::~BackupUi()
{
    user::test::SetIdleHook(nullptr);
}

std::vector<std::u16string> BackupUi::Boxes() const
{
    std::lock_guard lock(mutex_);
    return boxes_;
}

std::u16string BackupUi::Caption() const
{
    std::lock_guard lock(mutex_);
    return caption_;
}

void BackupUi::OnIdle()
{
    const HWND front = GetForegroundWindow();
    if (!front || !IsWindowVisible(front))
        return;
    // Only the thread of the window in front acts on it: reading another
    // thread's window waits for that thread, which may itself be waiting
    // here for the lock.
    if (GetWindowThreadProcessId(front, nullptr) != GetCurrentThreadId())
        return;
    const WORD shown = TemplateOf(front);
    if (shown == controls::kMessageBoxTemplateId) {
        const std::u16string caption = TextOf(front);
        const std::u16string text = TextOf(GetDlgItem(front, BoxTextId));
        UINT key = VK_RETURN;
        {
            std::lock_guard lock(mutex_);
            // A box is answered once; until it is gone it may come idle again.
            if (front == answered_)
                return;
            answered_ = front;
            if (boxes_.empty())
                caption_ = caption;
            boxes_.push_back(text);
            if (!answers_.empty()) {
                key = answers_.front();
                answers_.pop_front();
            }
        }
        // Pressed after the lock is released, because handling the key may bring this thread back
        // to OnIdle, and the mutex is not recursive.
        user::PressKey(key);
        return;
    }
    const auto action = actions_.find(shown);
    if (action != actions_.end())
        action->second(front);
}

BackupUi::Action CancelAtCounter(std::u16string counter)
{
    return [counter](HWND dialog) {
        const HWND label = GetDlgItem(dialog, IDC_LABEL2);
        // The action runs at every idle moment. Hooking the label a second time would make
        // CounterProc its own predecessor and recurse without end.
        if (!label || armed)
            return;
        armed = new CancelTrigger{counter};
        armed->previous = reinterpret_cast<WNDPROC>(
            SetWindowLongPtrW(label, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(CounterProc)));
    };
}

}  // namespace nimbrel::test
