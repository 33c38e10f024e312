#include "user/WindowEvents.h"

#include "user/ProcessDirectory.h"

namespace nimbrel::user {
namespace {

bool screenChanged = true;

}  // namespace

void WindowsChanged(Lock& lock)
{
    screenChanged = true;
    // Other processes find this one's top-level windows in run/.
    ProcessDirectory::Get().Update(lock);
}

bool TakeWindowsChanged(Lock& lock)
{
    (void)lock;
    const bool changed = screenChanged;
    screenChanged = false;
    return changed;
}

}  // namespace nimbrel::user
