// Windows for the user area's tests: a class whose procedure records every
// message in a log and lets a test script the answers, one script per
// window (passed as the creation parameter).
#pragma once

#include <functional>
#include <list>
#include <mutex>
#include <optional>
#include <vector>

#include "windows.h"

namespace nimbrel::test {

struct LoggedMessage {
    HWND hwnd;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
};

class MessageLog {
public:
    void Add(const LoggedMessage& entry);
    std::vector<LoggedMessage> Entries() const;
    // The messages among `interesting`, in order, each as (window, message).
    std::vector<std::pair<HWND, UINT>> Of(const std::vector<UINT>& interesting) const;
    void Clear();

private:
    mutable std::mutex mutex_;
    std::vector<LoggedMessage> entries_;
};

// What a scripted window does: the handler answers a message or lets the
// default procedure do it (nothing).
struct WindowScript {
    MessageLog* log = nullptr;
    std::function<std::optional<LRESULT>(HWND, UINT, WPARAM, LPARAM)> handler;
};

// Keeps the scripts of a test alive until its windows are gone (a fixture
// member, with DestroyThreadWindows in TearDown).
class ScriptStore {
public:
    explicit ScriptStore(MessageLog* log) : log_(log) {}
    using Handler = std::function<std::optional<LRESULT>(HWND, UINT, WPARAM, LPARAM)>;
    WindowScript& operator()(bool logged, Handler handler)
    {
        return scripts_.emplace_back(WindowScript{logged ? log_ : nullptr, std::move(handler)});
    }

private:
    MessageLog* log_;
    std::list<WindowScript> scripts_;
};

// The scripted class's name; registered on first use.
LPCWSTR ScriptedClass();

// A window of the scripted class; the script must outlive the window.
HWND CreateScripted(WindowScript* script, DWORD style = WS_POPUP | WS_VISIBLE, HWND parent = nullptr,
    int id = 0, RECT rect = RECT{0, 30, 240, 290}, DWORD exStyle = 0);

// Destroys what a test left behind on the calling thread.
void DestroyThreadWindows();

}  // namespace nimbrel::test
