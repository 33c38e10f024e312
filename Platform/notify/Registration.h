// A notification registration as device.db keeps it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "windef.h"

#include "notify/Condition.h"
#include "notify/ProcessStamp.h"
#include "registry/Root.h"

namespace nimbrel::notify {

enum class NotificationKind { Window, App };

// A value by its root, the path of its key below the root (names joined by
// single backslashes) and its name ("" for the key's default value).
struct WatchedValue {
    registry::Root root = registry::Root::CurrentUser;
    std::u16string keyPath;
    std::u16string valueName;
};

struct Registration {
    std::int64_t id = 0;
    NotificationKind kind = NotificationKind::Window;
    WatchedValue watched;
    // None: every change.
    std::optional<Condition> condition;
    UINT message = 0;

    // Window notifications: the window, the user data posted as lParam and
    // the process that owns the registration.
    std::int64_t window = 0;
    DWORD userData = 0;
    ProcessStamp owner;

    // Application notifications.
    std::u16string name;
    std::u16string program;
    std::u16string className;
    std::u16string windowName;
    DWORD flags = 0;
};

// A registration whose condition a change met, with the wParam it posts.
struct Firing {
    Registration registration;
    WPARAM wParam = 0;
};

}  // namespace nimbrel::notify
