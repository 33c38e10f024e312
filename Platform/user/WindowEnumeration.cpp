/*
 * Copies the window tree into plain structs during a single hold of the user lock, so the picture
 * is consistent and stays usable after the lock is released. SnapshotWindows walks the top-level
 * windows and Snapshot recurses into the children.
 */
#include "user/WindowEnumeration.h"

#include "user/DialogState.h"
#include "user/ThreadQueue.h"
#include "user/UserLock.h"
#include "user/Window.h"
#include "user/WindowClass.h"
#include "user/WindowTable.h"

namespace nimbrel::user {
namespace {

WindowSnapshot Snapshot(const WindowTable& table, const Window& window)
{
    WindowSnapshot snapshot;
    snapshot.hwnd = window.handle;
    snapshot.className = window.windowClass->name;
    snapshot.id = window.IsChild() ? static_cast<int>(window.id) : 0;
    snapshot.templateId = window.dialog ? window.dialog->templateId : 0;
    snapshot.text = window.text;
    snapshot.rect = table.ScreenRect(window);
    snapshot.visible = table.IsVisibleChain(window);
    snapshot.enabled = window.IsEnabledSelf();
    // Focus is kept per thread, so windows of several threads can be marked focused, while only
    // one handle is the foreground.
    snapshot.focused = window.queue->focus == window.handle;
    snapshot.foreground = table.foreground == window.handle;
    snapshot.owner = window.IsChild() ? nullptr : window.owner;
    for (HWND hwnd : window.children) {
        if (const auto child = table.Find(hwnd))
            snapshot.children.push_back(Snapshot(table, *child));
    }
    return snapshot;
}

}  // namespace

std::vector<WindowSnapshot> SnapshotWindows()
{
    // The mutex is not recursive, so the caller must not already hold the lock.
    Lock lock(UserMutex());
    const auto& table = WindowTable::Get();
    std::vector<WindowSnapshot> windows;
    for (HWND hwnd : table.TopLevel()) {
        if (const auto window = table.Find(hwnd))
            windows.push_back(Snapshot(table, *window));
    }
    return windows;
}

}  // namespace nimbrel::user
