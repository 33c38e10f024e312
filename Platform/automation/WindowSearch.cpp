/*
 * Searches a snapshot of the process's windows, taken afresh by each public call, for a window
 * that shows something or for the main window. The first search goes down through the children,
 * the second looks at the top-level list and follows owners there. Only handles leave these
 * functions, so a window may be gone by the time the caller uses one.
 */
#include "automation/WindowSearch.h"

#include <algorithm>
#include <vector>

#include "user/DrawnTexts.h"
#include "user/WindowEnumeration.h"

namespace nimbrel::automation {
namespace {

bool ShowsText(const user::WindowSnapshot& window, const std::u16string& text)
{
    // The snapshot's own text is tried first; the drawn texts need a further query for the window.
    if (window.text.find(text) != std::u16string::npos)
        return true;
    const auto drawn = user::DrawnTexts(window.hwnd);
    return std::any_of(drawn.begin(), drawn.end(),
        [&](const gdi::DrawnText& shown) { return shown.text.find(text) != std::u16string::npos; });
}

// One criterion is enough: with both a dialog and a text given, a window that meets either is
// taken.
bool Matches(const user::WindowSnapshot& window, const WindowQuery& query)
{
    if (query.dialog && window.templateId == *query.dialog)
        return true;
    return query.text && ShowsText(window, *query.text);
}

HWND FindIn(const std::vector<user::WindowSnapshot>& windows, const WindowQuery& query)
{
    for (const auto& window : windows) {
        // A hidden window is skipped together with its children, even those marked visible.
        if (!window.visible)
            continue;
        if (Matches(window, query))
            return window.hwnd;
        if (HWND child = FindIn(window.children, query))
            return child;
    }
    return nullptr;
}

// The result points into the vector and is valid only while that stays unchanged.
const user::WindowSnapshot* Find(const std::vector<user::WindowSnapshot>& windows, HWND hwnd)
{
    const auto it = std::find_if(windows.begin(), windows.end(), [&](const auto& w) { return w.hwnd == hwnd; });
    return it == windows.end() ? nullptr : &*it;
}

}  // namespace

HWND FindShownWindow(const WindowQuery& query)
{
    return FindIn(user::SnapshotWindows(), query);
}

HWND MainWindow()
{
    const auto windows = user::SnapshotWindows();
    const auto front = std::find_if(windows.begin(), windows.end(), [](const auto& w) { return w.foreground; });
    if (front != windows.end()) {
        const user::WindowSnapshot* root = &*front;
        // An owner chain ends at the main window; the bound guards against
        // a chain that would loop.
        for (std::size_t steps = 0; root->owner && steps < windows.size(); ++steps) {
            // With C owned by B and B by A, root moves from C to B to A. An owner that is not in
            // the snapshot ends the walk at the last window found.
            const auto* owner = Find(windows, root->owner);
            if (!owner)
                break;
            root = owner;
        }
        return root->hwnd;
    }
    // The first pass takes only visible unowned windows, the second also hidden ones.
    for (const bool wantVisible : {true, false}) {
        for (const auto& window : windows) {
            if (!window.owner && (window.visible || !wantVisible))
                return window.hwnd;
        }
    }
    return windows.empty() ? nullptr : windows.front().hwnd;
}

}  // namespace nimbrel::automation
