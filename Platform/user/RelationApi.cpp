// How windows relate: parents, owners, siblings, children, control ids,
// classes, threads, enumeration and FindWindowW.
#include <algorithm>

#include "winbase.h"
#include "wingdi.h"
#include "winuser.h"

#include "kernel/Unicode.h"
#include "user/ApiGuard.h"
#include "user/ThreadQueue.h"
#include "user/Window.h"
#include "user/WindowClass.h"
#include "user/WindowTable.h"

using namespace nimbrel::user;

namespace {

// The sibling list a window is in: its parent's children or the top-level windows.
std::vector<HWND> Siblings(const WindowTable& table, const Window& window)
{
    if (auto parent = table.Parent(window))
        return parent->children;
    return table.TopLevel();
}

// Calls back for each window that still exists until the callback says
// stop. The caller takes the list under the lock and calls this without it,
// since the callback may use the window functions (and destroy windows).
void CallEach(const std::vector<HWND>& windows, WNDENUMPROC callback, LPARAM lParam)
{
    for (HWND hwnd : windows) {
        if (IsWindow(hwnd) && !callback(hwnd, lParam))
            return;
    }
}

// Child and owner come from the window itself; the other relations come from its position in its
// sibling list.
HWND Relative(const WindowTable& table, const Window& window, UINT relation)
{
    if (relation == GW_CHILD)
        return window.children.empty() ? nullptr : window.children.front();
    // A child window has a parent but no owner.
    if (relation == GW_OWNER)
        return window.IsChild() ? nullptr : window.owner;
    const auto siblings = Siblings(table, window);
    // A window that is not in its list gets null here, so the switch can dereference the iterator
    // and the ends of the list.
    const auto it = std::find(siblings.begin(), siblings.end(), window.handle);
    if (siblings.empty() || it == siblings.end())
        return nullptr;
    switch (relation) {
    case GW_HWNDFIRST: return siblings.front();
    case GW_HWNDLAST: return siblings.back();
    // The ends do not wrap round: the last window has no next and the first no previous.
    case GW_HWNDNEXT: return it + 1 == siblings.end() ? nullptr : *(it + 1);
    case GW_HWNDPREV: return it == siblings.begin() ? nullptr : *(it - 1);
    default: return nullptr;
    }
}

}  // namespace

// For a top-level window this is the owner, unlike GetAncestor with GA_PARENT, which gives null
// for it.
HWND WINAPI GetParent(HWND window)
{
    Lock lock(UserMutex());
    const auto found = WindowTable::Get().Find(window, true);
    if (!found)
        return nullptr;
    return found->IsChild() ? found->parent : found->owner;
}

HWND WINAPI GetWindow(HWND window, UINT relation)
{
    Lock lock(UserMutex());
    auto& table = WindowTable::Get();
    const auto found = table.Find(window, true);
    if (!found)
        return nullptr;
    // GW_CHILD is the highest relation accepted; a larger value is an error rather than a plain
    // null from Relative.
    if (relation > GW_CHILD) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    return Relative(table, *found, relation);
}

HWND WINAPI GetAncestor(HWND window, UINT flags)
{
    Lock lock(UserMutex());
    auto& table = WindowTable::Get();
    const auto found = table.Find(window, true);
    if (!found)
        return nullptr;
    switch (flags) {
    case GA_PARENT: return found->IsChild() ? found->parent : nullptr;
    case GA_ROOT: return table.TopLevelOf(window);
    // Goes to the top-level window, then from owner to owner. For a control in dialog B, owned by
    // dialog A, owned by main window M, the steps are B, A, M. If an owner can no longer be found,
    // the last window reached is the answer.
    case GA_ROOTOWNER: {
        auto root = table.Find(table.TopLevelOf(window));
        while (root && root->owner) {
            auto owner = table.Find(root->owner);
            if (!owner)
                break;
            root = owner;
        }
        return root ? root->handle : nullptr;
    }
    default: SetLastError(ERROR_INVALID_PARAMETER); return nullptr;
    }
}

// A window is not its own child, hence the test for equal handles; descendants below the direct
// children count too.
BOOL WINAPI IsChild(HWND parent, HWND window)
{
    Lock lock(UserMutex());
    auto& table = WindowTable::Get();
    return parent != window && table.Find(parent) && table.IsDescendant(parent, window) ? TRUE : FALSE;
}

HWND WINAPI GetDlgItem(HWND dialog, int id)
{
    Lock lock(UserMutex());
    auto& table = WindowTable::Get();
    const auto found = table.Find(dialog, true);
    if (!found)
        return nullptr;
    // Searches direct children only, and the first one with the id wins when several share it.
    for (HWND hwnd : found->children) {
        if (auto child = table.Find(hwnd); child && static_cast<int>(child->id) == id)
            return hwnd;
    }
    SetLastError(ERROR_CONTROL_ID_NOT_FOUND);
    return nullptr;
}

// A top-level window has no control id, so it gives 0, the same value as a failed lookup.
int WINAPI GetDlgCtrlID(HWND window)
{
    Lock lock(UserMutex());
    const auto found = WindowTable::Get().Find(window, true);
    if (!found)
        return 0;
    return found->IsChild() ? static_cast<int>(found->id) : 0;
}

BOOL WINAPI EnumWindows(WNDENUMPROC callback, LPARAM lParam)
{
    return Guarded<BOOL>(FALSE, [&]() -> BOOL {
        if (!callback) {
            SetLastError(ERROR_INVALID_PARAMETER);
            return FALSE;
        }
        // A copy of the list as it stands now: windows created by the callback are not visited,
        // and ones it destroys are skipped by CallEach.
        std::vector<HWND> windows;
        {
            Lock lock(UserMutex());
            windows = WindowTable::Get().TopLevel();
        }
        CallEach(windows, callback, lParam);
        return TRUE;
    });
}

BOOL WINAPI EnumChildWindows(HWND parent, WNDENUMPROC callback, LPARAM lParam)
{
    return Guarded<BOOL>(FALSE, [&]() -> BOOL {
        if (!callback) {
            SetLastError(ERROR_INVALID_PARAMETER);
            return FALSE;
        }
        std::vector<HWND> windows;
        {
            Lock lock(UserMutex());
            auto& table = WindowTable::Get();
            const auto found = table.Find(parent, true);
            if (!found)
                return FALSE;
            // The tree includes the parent itself, which is not one of its children and is left
            // out. Only handles are kept, so CallEach can notice windows that are destroyed
            // meanwhile.
            for (const auto& member : table.Tree(found)) {
                if (member != found)
                    windows.push_back(member->handle);
            }
        }
        CallEach(windows, callback, lParam);
        return TRUE;
    });
}

// The process id is read from the handle, the thread id from the window's queue. On failure the
// result is 0 and *processId is left as it was.
DWORD WINAPI GetWindowThreadProcessId(HWND window, LPDWORD processId)
{
    if (IsRemoteHandle(window)) {
        // The thread of a window of another process is not known here.
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return 0;
    }
    Lock lock(UserMutex());
    const auto found = WindowTable::Get().Find(window, true);
    if (!found)
        return 0;
    if (processId)
        *processId = HandleProcessId(window);
    return found->queue->threadId;
}

int WINAPI GetClassNameW(HWND window, LPWSTR className, int maxCount)
{
    Lock lock(UserMutex());
    const auto found = WindowTable::Get().Find(window, true);
    if (!found)
        return 0;
    // At least one character is needed, for the terminator; this also keeps maxCount - 1 below
    // from wrapping round.
    if (!className || maxCount <= 0) {
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return 0;
    }
    const std::u16string& name = found->windowClass->name;
    // A name that is too long is cut, not refused: "Button" with maxCount 4 gives "But" and
    // returns 3. With maxCount 1 the buffer gets an empty string and the result is 0.
    const std::size_t count = std::min<std::size_t>(name.size(), static_cast<std::size_t>(maxCount) - 1);
    std::copy_n(name.data(), count, className);
    className[count] = 0;
    return static_cast<int>(count);
}
