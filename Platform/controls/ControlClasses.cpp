/*
 * Keeps a list of the control classes and registers them with the window system. Each ControlClass
 * object adds its entry and registers it at once; EnsureControlClasses goes through the same list
 * again later, and IsControlWindow matches names against it.
 */
#include "controls/ControlClasses.h"

#include "winnls.h"

#include <algorithm>
#include <vector>

namespace nimbrel::controls {
namespace {

struct Entry {
    const char16_t* name;
    WNDPROC proc;
    UINT style;
    int extraBytes;
};

// Function-local, so that control files initialised before this one can
// already add their classes.
std::vector<Entry>& Entries()
{
    // Never deleted, so the list outlives all static objects that may use it at exit.
    static auto* entries = new std::vector<Entry>;
    return *entries;
}

bool Register(const Entry& entry)
{
    // A class that is already there counts as success, which makes repeated calls harmless.
    WNDCLASSW existing{};
    if (GetClassInfoW(nullptr, entry.name, &existing))
        return true;
    WNDCLASSW windowClass{};
    windowClass.style = entry.style;
    windowClass.lpfnWndProc = entry.proc;
    windowClass.cbWndExtra = entry.extraBytes;
    windowClass.lpszClassName = entry.name;
    return RegisterClassW(&windowClass) != 0;
}

}  // namespace

ControlClass::ControlClass(const char16_t* name, WNDPROC proc, UINT style, int extraBytes)
{
    const Entry entry{name, proc, style, extraBytes};
    Entries().push_back(entry);
    Register(entry);
}

bool IsControlWindow(HWND hwnd)
{
    WCHAR name[64] = {};
    if (!hwnd || GetClassNameW(hwnd, name, 64) <= 0)
        return false;
    const auto& entries = Entries();
    return std::any_of(
        entries.begin(), entries.end(), [&](const Entry& entry) { return lstrcmpiW(entry.name, name) == 0; });
}

bool EnsureControlClasses()
{
    bool all = true;
    // Register stands first in the &&, so one failure does not keep the remaining classes from
    // being tried.
    for (const Entry& entry : Entries())
        all = Register(entry) && all;
    return all;
}

}  // namespace nimbrel::controls
