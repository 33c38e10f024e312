// Threads, events, waits, critical sections and interlocked operations.
// Every wait that the code under test must satisfy is bounded by Bound.
#include <gtest/gtest.h>

#include <atomic>
#include <vector>

#include "windows.h"

#include "support/CaseName.h"

namespace nimbrel::test {
namespace {

// In milliseconds, so ten seconds. A wait returns as soon as its object is signalled, so a passing
// test doesn't spend this time; it only turns a hang into a failure.
constexpr DWORD Bound = 10000;

// A kernel handle that closes itself.
class Handle {
public:
    explicit Handle(HANDLE handle = nullptr) : handle_(handle) {}
    // Null is what a failed CreateEventW or CreateThread returns, and there is nothing to close
    // then.
    ~Handle()
    {
        if (handle_)
            CloseHandle(handle_);
    }
    // Copying is ruled out because two owners would close the same handle twice.
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;
    HANDLE get() const { return handle_; }
    // Gives up ownership: the stored handle becomes null, so the destructor closes nothing and the
    // caller has to.
    HANDLE release() { return std::exchange(handle_, nullptr); }

private:
    HANDLE handle_;
};

// Shared by a test and the thread it starts. It lives on the test's stack, so the test must wait
// for the thread to end before it leaves, and before it reads seenId.
struct Gate {
    HANDLE release;
    DWORD seenId = 0;
    DWORD result = 0;
};

// Blocks until the test sets the release event, then returns the chosen result, which becomes the
// thread's exit code. The test can thus look at the thread while it is certainly still running.
DWORD WINAPI WaitAtGate(LPVOID parameter)
{
    auto* gate = static_cast<Gate*>(parameter);
    gate->seenId = GetCurrentThreadId();
    WaitForSingleObject(gate->release, INFINITE);
    return gate->result;
}

TEST(Thread, RunsUntilReleasedAndKeepsItsExitCode)
{
    Handle release(CreateEventW(nullptr, TRUE, FALSE, nullptr));
    Gate gate{release.get(), 0, 42};
    DWORD id = 0;
    Handle thread(CreateThread(nullptr, 0, WaitAtGate, &gate, 0, &id));
    ASSERT_NE(thread.get(), nullptr);
    EXPECT_NE(id, GetCurrentThreadId());

    DWORD code = 0;
    // The release event is not set yet, so the thread cannot have ended. STILL_ACTIVE and the
    // timeout below therefore don't depend on scheduling.
    EXPECT_TRUE(GetExitCodeThread(thread.get(), &code));
    EXPECT_EQ(code, static_cast<DWORD>(STILL_ACTIVE));
    EXPECT_EQ(WaitForSingleObject(thread.get(), 0), WAIT_TIMEOUT);

    SetEvent(release.get());
    ASSERT_EQ(WaitForSingleObject(thread.get(), Bound), WAIT_OBJECT_0);
    // Safe to read only now: the wait on the thread orders its write to seenId before this line.
    EXPECT_EQ(gate.seenId, id);
    EXPECT_TRUE(GetExitCodeThread(thread.get(), &code));
    EXPECT_EQ(code, 42u);
    // An ended thread stays signalled.
    EXPECT_EQ(WaitForSingleObject(thread.get(), 0), WAIT_OBJECT_0);
}

// Records that its destructor ran. The flag belongs to the creator and must outlive the thread.
struct Unwound {
    bool* flag;
    ~Unwound() { *flag = true; }
};

DWORD WINAPI ExitFromInside(LPVOID parameter)
{
    Unwound guard{static_cast<bool*>(parameter)};
    // The code 7 differs from the 1 returned below, so the exit code shows whether ExitThread came
    // back. The guard above is destroyed only if the stack is unwound on the way out.
    ExitThread(7);
    return 1;
}

TEST(Thread, ExitThreadUnwindsAndSetsTheCode)
{
    bool unwound = false;
    Handle thread(CreateThread(nullptr, 0, ExitFromInside, &unwound, 0, nullptr));
    ASSERT_EQ(WaitForSingleObject(thread.get(), Bound), WAIT_OBJECT_0);
    DWORD code = 0;
    EXPECT_TRUE(GetExitCodeThread(thread.get(), &code));
    EXPECT_EQ(code, 7u);
    EXPECT_TRUE(unwound);
}

// start holds the thread back until self has been filled in, and done reports that it got past
// closing its own handle. closed carries the result of CloseHandle to the test.
struct SelfClosing {
    HANDLE start;
    HANDLE done;
    HANDLE self = nullptr;
    BOOL closed = FALSE;
};

// As a worker that releases its own handle before it finishes its work.
DWORD WINAPI CloseOwnHandle(LPVOID parameter)
{
    auto* work = static_cast<SelfClosing*>(parameter);
    WaitForSingleObject(work->start, INFINITE);
    work->closed = CloseHandle(work->self);
    SetEvent(work->done);
    return 0;
}

TEST(Thread, MayCloseItsOwnHandleAndRunOn)
{
    Handle start(CreateEventW(nullptr, TRUE, FALSE, nullptr));
    Handle done(CreateEventW(nullptr, TRUE, FALSE, nullptr));
    SelfClosing work{start.get(), done.get()};
    // Kept as a plain HANDLE because the thread closes it; a Handle object would close it a second
    // time. It can only be stored after CreateThread returns, hence the start event.
    work.self = CreateThread(nullptr, 0, CloseOwnHandle, &work, 0, nullptr);
    ASSERT_NE(work.self, nullptr);
    SetEvent(start.get());
    // With the thread's handle gone, the done event is the way to learn that the thread ran on. It
    // also makes closed ready to read.
    ASSERT_EQ(WaitForSingleObject(done.get(), Bound), WAIT_OBJECT_0);
    EXPECT_TRUE(work.closed);
    // The closed value must no longer name the thread: the wait fails instead of timing out or
    // succeeding.
    EXPECT_EQ(WaitForSingleObject(work.self, 0), WAIT_FAILED);
}

TEST(Thread, RefusesAMissingStartRoutine)
{
    EXPECT_EQ(CreateThread(nullptr, 0, nullptr, nullptr, 0, nullptr), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
}

struct EventCase {
    std::string name;
    BOOL manualReset;
    BOOL initialState;
    // Results of three waits with no time: before SetEvent, after it, and once more.
    DWORD before, first, second;
};

class EventTest : public ::testing::TestWithParam<EventCase> {};

// The waits have no timeout to spend, so each one just samples the state, and for an auto-reset
// event a successful sample also clears it. ResetEvent at the end must leave both kinds
// unsignalled, including one that is so already.
TEST_P(EventTest, ResetsAsItsKindDoes)
{
    const auto& c = GetParam();
    Handle event(CreateEventW(nullptr, c.manualReset, c.initialState, nullptr));
    ASSERT_NE(event.get(), nullptr);
    EXPECT_EQ(WaitForSingleObject(event.get(), 0), c.before);
    EXPECT_TRUE(SetEvent(event.get()));
    EXPECT_EQ(WaitForSingleObject(event.get(), 0), c.first);
    EXPECT_EQ(WaitForSingleObject(event.get(), 0), c.second);
    EXPECT_TRUE(ResetEvent(event.get()));
    EXPECT_EQ(WaitForSingleObject(event.get(), 0), WAIT_TIMEOUT);
}

// For "auto signalled" the first wait takes the initial signal, SetEvent gives a new one, the
// second wait takes that, and the third times out. A manual event stays signalled through all
// waits until ResetEvent.
INSTANTIATE_TEST_SUITE_P(Kinds, EventTest,
    ::testing::Values(EventCase{"manual unsignalled", TRUE, FALSE, WAIT_TIMEOUT, WAIT_OBJECT_0, WAIT_OBJECT_0},
        EventCase{"manual signalled", TRUE, TRUE, WAIT_OBJECT_0, WAIT_OBJECT_0, WAIT_OBJECT_0},
        EventCase{"auto unsignalled", FALSE, FALSE, WAIT_TIMEOUT, WAIT_OBJECT_0, WAIT_TIMEOUT},
        EventCase{"auto signalled", FALSE, TRUE, WAIT_OBJECT_0, WAIT_OBJECT_0, WAIT_TIMEOUT}),
    NameOfCase());

// The parameter is the event handle itself, not a pointer to one. The exit code is 1 for a signal
// and 0 for a timeout or a failed wait, so the creator can tell them apart.
DWORD WINAPI WaitOnce(LPVOID event)
{
    return WaitForSingleObject(static_cast<HANDLE>(event), Bound) == WAIT_OBJECT_0 ? 1 : 0;
}

TEST(Event, AutoResetReleasesOneWaiterPerSignal)
{
    Handle event(CreateEventW(nullptr, FALSE, FALSE, nullptr));
    Handle first(CreateThread(nullptr, 0, WaitOnce, event.get(), 0, nullptr));
    Handle second(CreateThread(nullptr, 0, WaitOnce, event.get(), 0, nullptr));
    HANDLE threads[] = {first.get(), second.get()};

    SetEvent(event.get());
    // WAIT_OBJECT_0 is zero, so the result is directly the index of the thread that ended. The
    // assertion rules out timeout and failure before 1 - ended is used to index the other thread.
    const DWORD ended = WaitForMultipleObjects(2, threads, FALSE, Bound);
    ASSERT_LT(ended, 2u);
    // The signal went to one waiter; the other still waits for its own.
    EXPECT_EQ(WaitForSingleObject(threads[1 - ended], 100), WAIT_TIMEOUT);
    SetEvent(event.get());
    // The first thread has already ended and stays signalled, so this wait for all really waits
    // for the second one.
    ASSERT_EQ(WaitForMultipleObjects(2, threads, TRUE, Bound), WAIT_OBJECT_0);
    for (HANDLE thread : threads) {
        DWORD code = 0;
        GetExitCodeThread(thread, &code);
        EXPECT_EQ(code, 1u);
    }
}

// The second call asks for an auto-reset event that starts signalled, the opposite of the first on
// both counts. The timeout shows that its initial state was ignored, and two successful waits in a
// row show that the event is still manual-reset.
TEST(Event, NamedEventsAreSharedWithinTheProcess)
{
    Handle first(CreateEventW(nullptr, TRUE, FALSE, u"Nimbrel.Test.Shared"));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SUCCESS));
    Handle second(CreateEventW(nullptr, FALSE, TRUE, u"Nimbrel.Test.Shared"));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ALREADY_EXISTS));
    // Two distinct handles to one event, so each Handle object has its own to close.
    ASSERT_NE(first.get(), second.get());
    // The second creation opened the first event and kept its state and kind.
    EXPECT_EQ(WaitForSingleObject(second.get(), 0), WAIT_TIMEOUT);
    SetEvent(first.get());
    EXPECT_EQ(WaitForSingleObject(second.get(), 0), WAIT_OBJECT_0);
    EXPECT_EQ(WaitForSingleObject(second.get(), 0), WAIT_OBJECT_0);
}

TEST(Wait, ForAnyGivesTheLowestSignalledAndForAllNeedsEveryOne)
{
    // Only b is auto-reset, so only b loses its signal to a successful wait; a and c stay
    // signalled once set.
    Handle a(CreateEventW(nullptr, TRUE, FALSE, nullptr));
    Handle b(CreateEventW(nullptr, FALSE, FALSE, nullptr));
    Handle c(CreateEventW(nullptr, TRUE, FALSE, nullptr));
    HANDLE events[] = {a.get(), b.get(), c.get()};
    EXPECT_EQ(WaitForMultipleObjects(3, events, FALSE, 0), WAIT_TIMEOUT);
    SetEvent(c.get());
    SetEvent(b.get());
    // c was set first, but the result follows the position in the array, not the order of
    // signalling: b at index 1 wins over c at index 2. The next call then finds only c.
    EXPECT_EQ(WaitForMultipleObjects(3, events, FALSE, 0), WAIT_OBJECT_0 + 1);  // takes b's signal
    EXPECT_EQ(WaitForMultipleObjects(3, events, FALSE, 0), WAIT_OBJECT_0 + 2);

    SetEvent(b.get());
    // b and c are signalled but a is not, so the condition fails as a whole.
    EXPECT_EQ(WaitForMultipleObjects(3, events, TRUE, 0), WAIT_TIMEOUT);
    // A wait for all that times out takes no signal.
    EXPECT_EQ(WaitForSingleObject(b.get(), 0), WAIT_OBJECT_0);
    SetEvent(a.get());
    SetEvent(b.get());
    // Success for all takes b's signal along with the others, and the wait below finds it gone.
    EXPECT_EQ(WaitForMultipleObjects(3, events, TRUE, 0), WAIT_OBJECT_0);
    EXPECT_EQ(WaitForSingleObject(b.get(), 0), WAIT_TIMEOUT);
}

TEST(Wait, BadHandlesAndArgumentsFail)
{
    Handle event(CreateEventW(nullptr, TRUE, TRUE, nullptr));
    EXPECT_EQ(WaitForSingleObject(reinterpret_cast<HANDLE>(0x4321), 0), WAIT_FAILED);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
    // With no time limit, this call must recognise the bad handle at once; treating it as
    // something to wait on could block the test for good.
    EXPECT_EQ(WaitForSingleObject(INVALID_HANDLE_VALUE, INFINITE), WAIT_FAILED);

    HANDLE mixed[] = {event.get(), nullptr};
    EXPECT_EQ(WaitForMultipleObjects(2, mixed, FALSE, 0), WAIT_FAILED);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
    // The same handle twice is refused as a bad argument even though the event is signalled and
    // both entries could be satisfied.
    HANDLE twice[] = {event.get(), event.get()};
    EXPECT_EQ(WaitForMultipleObjects(2, twice, TRUE, 0), WAIT_FAILED);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
    EXPECT_EQ(WaitForMultipleObjects(0, twice, FALSE, 0), WAIT_FAILED);
    EXPECT_EQ(WaitForMultipleObjects(1, nullptr, FALSE, 0), WAIT_FAILED);
    EXPECT_FALSE(SetEvent(nullptr));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
}

// The outcome doesn't depend on which thread gets there first: if SetEvent runs before the waiter
// waits, the auto-reset event keeps the signal until it is taken.
TEST(Wait, WakesWhenAnotherThreadSignals)
{
    Handle event(CreateEventW(nullptr, FALSE, FALSE, nullptr));
    Handle waiter(CreateThread(nullptr, 0, WaitOnce, event.get(), 0, nullptr));
    SetEvent(event.get());
    ASSERT_EQ(WaitForSingleObject(waiter.get(), Bound), WAIT_OBJECT_0);
    DWORD code = 0;
    GetExitCodeThread(waiter.get(), &code);
    EXPECT_EQ(code, 1u);
}

// Two counters with different protection: plain may only be changed while lock is held,
// interlocked only through the Interlocked functions. The lock must be initialised before a thread
// uses it.
struct Shared {
    CRITICAL_SECTION lock;
    long plain = 0;
    LONG interlocked = 0;
};

constexpr int Rounds = 20000;

DWORD WINAPI Count(LPVOID parameter)
{
    auto* shared = static_cast<Shared*>(parameter);
    for (int i = 0; i < Rounds; ++i) {
        EnterCriticalSection(&shared->lock);
        EnterCriticalSection(&shared->lock);  // a section can be entered again by its owner
        ++shared->plain;
        // Each entry needs its own leave. With only one, the section would still be owned and the
        // other threads would block.
        LeaveCriticalSection(&shared->lock);
        LeaveCriticalSection(&shared->lock);
        InterlockedIncrement(&shared->interlocked);
    }
    return 0;
}

TEST(Synchronisation, CriticalSectionsAndInterlockedCountsLoseNothing)
{
    Shared shared;
    InitializeCriticalSection(&shared.lock);
    std::vector<HANDLE> threads;
    for (int i = 0; i < 4; ++i)
        threads.push_back(CreateThread(nullptr, 0, Count, &shared, 0, nullptr));
    // All four threads must have ended before the counters are read and the section is deleted.
    // Three times Bound leaves room for the contention.
    ASSERT_EQ(WaitForMultipleObjects(4, threads.data(), TRUE, Bound * 3), WAIT_OBJECT_0);
    for (HANDLE thread : threads)
        CloseHandle(thread);
    // 4 threads of 20000 rounds make 80000; an increment lost to a race would leave the total
    // lower.
    EXPECT_EQ(shared.plain, 4 * Rounds);
    EXPECT_EQ(shared.interlocked, 4 * Rounds);
    LeaveCriticalSection(&shared.lock);  // not held by this thread: ignored
    EXPECT_TRUE(TryEnterCriticalSection(&shared.lock));
    // A count of exactly 1 shows that the stray leave above did not disturb it, for instance by
    // pushing it below zero.
    EXPECT_EQ(shared.lock.RecursionCount, 1u);
    LeaveCriticalSection(&shared.lock);
    EXPECT_EQ(shared.lock.RecursionCount, 0u);
    DeleteCriticalSection(&shared.lock);
}

// Increment and decrement return the new value, while the exchange functions return the old one.
// The value runs 5, 6, 5, 9, 12 and finally 1.
TEST(Synchronisation, InterlockedOperationsReturnWhatTheDeviceReturns)
{
    LONG value = 5;
    EXPECT_EQ(InterlockedIncrement(&value), 6);
    EXPECT_EQ(InterlockedDecrement(&value), 5);
    EXPECT_EQ(InterlockedExchange(&value, 9), 5);
    EXPECT_EQ(InterlockedExchangeAdd(&value, 3), 9);
    EXPECT_EQ(value, 12);
    // The comparand comes last: 12 is not 11, so nothing is stored. The returned old value is how
    // a caller learns whether the exchange took place.
    EXPECT_EQ(InterlockedCompareExchange(&value, 1, 11), 12);  // no match: unchanged
    EXPECT_EQ(value, 12);
    EXPECT_EQ(InterlockedCompareExchange(&value, 1, 12), 12);
    EXPECT_EQ(value, 1);
}

TEST(Time, TicksAdvanceAcrossASleep)
{
    const DWORD start = GetTickCount();
    Sleep(20);
    // The unsigned subtraction gives the right elapsed time even if the tick counter wraps to zero
    // during the sleep.
    EXPECT_GE(GetTickCount() - start, 20u);
    EXPECT_NE(GetCurrentProcessId(), 0u);
}

}  // namespace
}  // namespace nimbrel::test
