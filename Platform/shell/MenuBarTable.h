// The menu bars of the process. A top-level window shows the soft keys of
// its newest menu bar; when that bar goes, the one made before it (if
// any is left) shows again. The table may be used from any thread: soft keys
// are enabled from worker threads too.
#pragma once

#include <cstdint>
#include <map>
#include <mutex>
#include <optional>

#include "shell/MenuBar.h"

namespace nimbrel::shell {

class MenuBarTable {
public:
    static MenuBarTable& Get();

    // Takes the bar (and its menu) and shows its keys.
    void Add(const MenuBar& bar);
    // Forgets the bar, destroys its menu and shows what its top-level window
    // shows now.
    void Remove(HWND bar);

    std::optional<MenuBar> Find(HWND bar);
    // The menu bar whose keys the top-level window shows.
    std::optional<MenuBar> ActiveFor(HWND topLevel);

    // False when the bar or the key is unknown.
    bool EnableKey(HWND bar, UINT item, bool byIndex, bool enable);
    bool OverrideKey(HWND bar, UINT key, WORD mask, WORD values);

private:
    struct Entry {
        MenuBar bar;
        std::uint64_t order = 0;
    };

    const Entry* ActiveLocked(HWND topLevel) const;
    void ShowLocked(HWND topLevel);

    std::mutex mutex_;
    std::map<HWND, Entry> bars_;
    std::uint64_t next_ = 0;
};

}  // namespace nimbrel::shell
