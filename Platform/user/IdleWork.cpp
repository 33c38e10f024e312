#include "user/IdleWork.h"

#include <functional>
#include <memory>

#include "user/Compositor.h"
#include "user/TestHook.h"

namespace nimbrel::user {
namespace {

std::shared_ptr<const std::function<void()>>& Hook()
{
    static auto* hook = new std::shared_ptr<const std::function<void()>>;
    return *hook;
}

thread_local bool runningHook = false;

}  // namespace

void RunIdleWork(Lock& lock)
{
    ComposeIfChanged(lock);
    const auto hook = Hook();
    if (!hook || runningHook)
        return;
    struct Running {
        Running() { runningHook = true; }
        ~Running() { runningHook = false; }
    } running;
    ScopedUnlock unlock(lock);
    (*hook)();
}

namespace test {

void SetIdleHook(std::function<void()> hook)
{
    Lock lock(UserMutex());
    if (hook)
        Hook() = std::make_shared<const std::function<void()>>(std::move(hook));
    else
        Hook().reset();
}

}  // namespace test
}  // namespace nimbrel::user
