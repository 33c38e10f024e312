/*
 * Keeps the process's map from thread id to message queue. A thread's first CurrentQueue call
 * makes its queue, enters it in the map and keeps a second reference in a thread_local holder,
 * whose destructor runs at thread end and takes the entry out again. Other threads reach a queue
 * through FindQueue or AllQueues, with the user lock held.
 */
#include "user/ThreadQueue.h"

#include <sys/syscall.h>
#include <unistd.h>

#include <map>

#include "user/WindowTable.h"

namespace nimbrel::user {
namespace {

std::map<DWORD, std::shared_ptr<ThreadQueue>>& Queues()
{
    // Left on the heap for good, so a holder destroyed late in process exit still finds the map.
    static auto* queues = new std::map<DWORD, std::shared_ptr<ThreadQueue>>;
    return *queues;
}

// Tears the queue down when its thread ends: the thread's windows go, and
// senders waiting on them are released with a failure.
class QueueHolder {
public:
    ~QueueHolder()
    {
        if (!queue)
            return;
        Lock lock(UserMutex());
        queue->alive = false;
        ForgetThreadWindows(lock, *queue);
        Queues().erase(queue->threadId);
    }

    std::shared_ptr<ThreadQueue> queue;
};

thread_local QueueHolder holder;

}  // namespace

DWORD CurrentThreadId()
{
    return static_cast<DWORD>(::syscall(SYS_gettid));
}

DWORD TickCount()
{
    using namespace std::chrono;
    // The cast keeps the low 32 bits, so the count wraps to 0 after about 49.7 days.
    return static_cast<DWORD>(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

std::shared_ptr<ThreadQueue> CurrentQueue(Lock& lock)
{
    (void)lock;
    if (!holder.queue) {
        holder.queue = std::make_shared<ThreadQueue>(CurrentThreadId());
        Queues()[holder.queue->threadId] = holder.queue;
    }
    return holder.queue;
}

std::shared_ptr<ThreadQueue> FindQueue(DWORD threadId)
{
    const auto it = Queues().find(threadId);
    return it == Queues().end() ? nullptr : it->second;
}

std::vector<std::shared_ptr<ThreadQueue>> AllQueues()
{
    std::vector<std::shared_ptr<ThreadQueue>> all;
    for (const auto& [id, queue] : Queues())
        all.push_back(queue);
    return all;
}

}  // namespace nimbrel::user
