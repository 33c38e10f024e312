// The message queue of one thread: posted messages, keys, messages sent from
// other threads and processes, the quit flag, the thread's timers and its
// active and focus windows. A thread gets its queue when it first uses a
// window function; it is torn down when the thread ends. Every member needs
// the user lock.
#pragma once

#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <vector>

#include "winbase.h"
#include "wingdi.h"
#include "winuser.h"

#include "user/UserLock.h"

namespace nimbrel::user {

class ThreadQueue;

// A message sent to a window of another thread, or work to run on that
// thread (`action`). The sender waits until `done`.
struct SentMessage {
    HWND hwnd = nullptr;
    UINT message = 0;
    WPARAM wParam = 0;
    LPARAM lParam = 0;
    std::function<LRESULT()> action;
    LRESULT result = 0;
    bool done = false;
    bool failed = false;   // the window or its thread was gone
    std::shared_ptr<ThreadQueue> waiter;  // woken when done; none for notifications
};

struct Timer {
    HWND hwnd = nullptr;
    UINT_PTR id = 0;
    UINT elapseMs = 0;
    TIMERPROC proc = nullptr;
    std::chrono::steady_clock::time_point due;
};

class ThreadQueue {
public:
    explicit ThreadQueue(DWORD threadId) : threadId(threadId) {}

    // Anything that gives the thread work wakes it, so it is no longer idle.
    void Wake()
    {
        waiting = false;
        wake.notify_all();
    }
    bool HasIncoming() const { return !incoming.empty(); }

    const DWORD threadId;
    bool alive = true;
    std::condition_variable wake;
    std::deque<MSG> posted;
    std::deque<MSG> input;        // keys, addressed when they are taken
    std::deque<std::shared_ptr<SentMessage>> incoming;
    bool quit = false;
    int quitCode = 0;
    std::vector<Timer> timers;
    UINT_PTR nextThreadTimerId = 1;
    HWND active = nullptr;
    HWND focus = nullptr;
    int servingSends = 0;         // InSendMessage
    DWORD lastMessageTime = 0;
    bool waiting = false;         // blocked for messages with nothing left to do (IdleWork.h)
};

// The calling thread's queue, made on first use.
std::shared_ptr<ThreadQueue> CurrentQueue(Lock& lock);
// The queue of a thread that has one, or null.
std::shared_ptr<ThreadQueue> FindQueue(DWORD threadId);
std::vector<std::shared_ptr<ThreadQueue>> AllQueues();

// The calling thread's id as GetCurrentThreadId reports it.
DWORD CurrentThreadId();
// Milliseconds of the host's monotonic clock, the time stamp of messages.
DWORD TickCount();

}  // namespace nimbrel::user
