// Keys: the device's keypad reaches the process as WM_KEYDOWN / WM_KEYUP in
// the input queue of the thread whose window is in front, addressed to that
// thread's focus window when the key is taken. Automation and tests inject
// keys here; the shell installs key filters (the soft keys and the Back key
// of the active menu bar); hot keys turn a key into WM_HOTKEY.
#pragma once

#include <functional>
#include <memory>
#include <string_view>

#include "winbase.h"
#include "wingdi.h"
#include "winuser.h"

#include "user/UserLock.h"

namespace nimbrel::user {

class ThreadQueue;

// Queues a key press or release for the thread of the window in front (the
// thread of the first top-level window when none is in front). False when
// the process has no window to receive it.
bool InjectKey(UINT virtualKey, bool down);
// The queue of the thread that takes the keys: the one whose window is in
// front, else that of the first top-level window; null without windows.
std::shared_ptr<ThreadQueue> InputQueue(Lock& lock);

// A press followed by a release.
bool PressKey(UINT virtualKey);
// Queues WM_CHAR messages, one per character, as an input method does.
bool InjectText(std::u16string_view text);

// A key filter sees every key message when it is taken from the input queue
// (on the receiving thread, without the lock) and returns true to consume
// it. Filters run in the order they were added.
using KeyFilter = std::function<bool(const MSG& message)>;
int AddKeyFilter(KeyFilter filter);
void RemoveKeyFilter(int cookie);
// Runs the filters; true when one consumed the message. Lock not held.
bool FilterKey(const MSG& message);

// Records the state of a key taken from the queue, for GetKeyState.
void NoteKeyTaken(Lock& lock, const MSG& message);

// The character TranslateMessage makes of a key, or 0.
char16_t CharacterOfKey(UINT virtualKey, bool shift);

// Releases the hot keys of a window that is destroyed.
void ForgetHotKeys(Lock& lock, HWND hwnd);

}  // namespace nimbrel::user
