// The test hook: lets an in-process test act on the user interface when a
// thread has nothing left to do and is about to block waiting for messages
// (in GetMessageW, WaitMessage, a modal dialog's or a menu's loop), so that
// a test drives dialogs without sleeping. Keys are injected with the
// functions of user/Keyboard.h.
#pragma once

#include <functional>

namespace nimbrel::user::test {

// Runs `hook` on any thread that is about to block waiting for messages.
// The hook runs without the user lock and may call every window function;
// it is not re-entered on a thread that is already running it. An empty
// function removes the hook.
void SetIdleHook(std::function<void()> hook);

}  // namespace nimbrel::user::test
