#include "user/WindowEvents.h"

namespace nimbrel::user {
namespace {

bool screenChanged = true;

}  // namespace

void WindowsChanged(Lock& lock)
{
    (void)lock;
    screenChanged = true;
}

bool TakeWindowsChanged(Lock& lock)
{
    (void)lock;
    const bool changed = screenChanged;
    screenChanged = false;
    return changed;
}

}  // namespace nimbrel::user
