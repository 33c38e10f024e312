/*
 * Blocks threads until kernel objects are signalled, with one mutex and one condition variable
 * shared by the whole process. A thread that changes an object does so under LockSignals() and
 * then calls SignalsChanged(); every waiter wakes, takes the mutex again and tests its own objects
 * through Satisfied(). Testing and consuming happen under the same hold of the mutex, so two
 * waiters cannot both take a signal that one Consume() clears.
 */
#include "kernel/Signals.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <optional>

#include "winbase.h"

#include "kernel/KernelObject.h"

namespace nimbrel::kernel {
namespace {

struct SignalState {
    std::mutex mutex;
    std::condition_variable changed;
};

SignalState& State()
{
    static SignalState* state = new SignalState;  // outlives threads still waiting at exit
    return *state;
}

// The index the wait is satisfied with, with the lock held.
std::optional<std::size_t> Satisfied(std::span<KernelObject* const> objects, bool waitAll)
{
    if (waitAll) {
        // Every object is tested before the first Consume(), so a wait for all that cannot finish
        // yet takes no signal.
        const bool all = std::all_of(objects.begin(), objects.end(), [](KernelObject* o) { return o->IsSignalled(); });
        if (!all)
            return std::nullopt;
        for (KernelObject* object : objects)
            object->Consume();
        return 0;
    }
    for (std::size_t i = 0; i < objects.size(); ++i) {
        if (objects[i]->IsSignalled()) {
            objects[i]->Consume();
            return i;
        }
    }
    return std::nullopt;
}

}  // namespace

std::unique_lock<std::mutex> LockSignals()
{
    return std::unique_lock<std::mutex>(State().mutex);
}

void SignalsChanged()
{
    State().changed.notify_all();
}

std::size_t WaitForObjects(std::span<KernelObject* const> objects, bool waitAll, DWORD timeoutMs)
{
    auto& state = State();
    std::unique_lock lock(state.mutex);
    if (timeoutMs == INFINITE) {
        for (;;) {
            if (const auto index = Satisfied(objects, waitAll))
                return *index;
            state.changed.wait(lock);
        }
    }
    // The deadline is fixed once, so wake-ups for other objects do not lengthen the wait.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        if (const auto index = Satisfied(objects, waitAll))
            return *index;
        // A signal can arrive between the deadline and regaining the mutex, hence the last test.
        // With a timeout of 0 the loop is a plain poll.
        if (state.changed.wait_until(lock, deadline) == std::cv_status::timeout)
            return Satisfied(objects, waitAll).value_or(WaitTimedOut);
    }
}

}  // namespace nimbrel::kernel
