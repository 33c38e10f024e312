/*
 * Implements a window class whose procedure logs a message, offers it to the window's script and
 * falls back to DefWindowProcW when there is no answer. The script pointer arrives as the creation
 * parameter and is kept in the window's user data. The log is locked on each access, so windows on
 * several threads can share it.
 */
#include "ScriptedWindow.h"

namespace nimbrel::test {
namespace {

LRESULT CALLBACK ScriptedProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_NCCREATE) {
        const auto* create = reinterpret_cast<const CREATESTRUCTW*>(lParam);
        // Bound before the lookup below, so that WM_NCCREATE itself is already logged and can be
        // answered by the script.
        SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
    }
    auto* script = reinterpret_cast<WindowScript*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    if (script && script->log)
        script->log->Add(LoggedMessage{hwnd, message, wParam, lParam});
    if (script && script->handler) {
        if (auto answer = script->handler(hwnd, message, wParam, lParam))
            return *answer;
    }
    return DefWindowProcW(hwnd, message, wParam, lParam);
}

// Windows of other threads refuse DestroyWindow; their threads clean up.
BOOL CALLBACK DestroyIfMine(HWND hwnd, LPARAM)
{
    DestroyWindow(hwnd);
    return TRUE;
}

}  // namespace

void MessageLog::Add(const LoggedMessage& entry)
{
    std::lock_guard lock(mutex_);
    entries_.push_back(entry);
}

std::vector<LoggedMessage> MessageLog::Entries() const
{
    std::lock_guard lock(mutex_);
    return entries_;
}

std::vector<std::pair<HWND, UINT>> MessageLog::Of(const std::vector<UINT>& interesting) const
{
    // Keeps the log's order, not that of the wanted ids.
    std::lock_guard lock(mutex_);
    std::vector<std::pair<HWND, UINT>> picked;
    for (const auto& entry : entries_) {
        for (UINT message : interesting) {
            if (entry.message == message)
                picked.emplace_back(entry.hwnd, entry.message);
        }
    }
    return picked;
}

void MessageLog::Clear()
{
    std::lock_guard lock(mutex_);
    entries_.clear();
}

LPCWSTR ScriptedClass()
{
    static const bool registered = [] {
        WNDCLASSW windowClass{};
        windowClass.lpfnWndProc = ScriptedProc;
        windowClass.lpszClassName = u"ScriptedWindow";
        windowClass.cbWndExtra = 16;
        return RegisterClassW(&windowClass) != 0;
    }();
    (void)registered;
    return u"ScriptedWindow";
}

HWND CreateScripted(WindowScript* script, DWORD style, HWND parent, int id, RECT rect, DWORD exStyle)
{
    // The rectangle holds edges, while creation wants a size: the default one gives 240 by 260.
    return CreateWindowExW(exStyle, ScriptedClass(), u"scripted", style, rect.left, rect.top, rect.right - rect.left,
        rect.bottom - rect.top, parent, reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), nullptr, script);
}

void DestroyThreadWindows()
{
    EnumWindows(DestroyIfMine, 0);
    // Drops what is still queued without dispatching it, so the next test starts with an empty
    // queue.
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
    }
}

}  // namespace nimbrel::test
