// wakeups [fire] and notifications: the timed starts and the notification
// registrations of the device, and starting the wake-ups that are due.
#include <iostream>

#include "Commands.h"
#include "LocalTimeText.h"
#include "device/Clock.h"
#include "kernel/Unicode.h"
#include "notify/RegistrationStore.h"
#include "notify/WakeUps.h"

namespace nimbrel::tool {
namespace {

using notify::NotificationKind;
using notify::Registration;

// A registration without a condition gives null, which the text listing shows as "any change".
nlohmann::json ConditionJson(const Registration& registration)
{
    const auto& condition = registration.condition;
    if (!condition)
        return nullptr;
    nlohmann::json target;
    // The target keeps its type: a text condition gives a JSON string, any other a number.
    if (condition->Text())
        target = kernel::ToUtf8(*condition->Text());
    else
        target = condition->Dword();
    return {{"type", static_cast<int>(condition->Comparison())},
            {"comparison", notify::Condition::ComparisonName(condition->Comparison())},
            {"mask", condition->Mask()},
            {"target", target}};
}

nlohmann::json RegistrationJson(const Registration& r)
{
    const bool app = r.kind == NotificationKind::App;
    // The backslash is added only when there is a key path, so a registration on a root itself
    // shows the bare root name.
    const std::string key = std::string(registry::RootName(r.watched.root)) +
                            (r.watched.keyPath.empty() ? "" : "\\" + kernel::ToUtf8(r.watched.keyPath));
    nlohmann::json entry = {
        {"name", app ? nlohmann::json(kernel::ToUtf8(r.name)) : nlohmann::json(nullptr)},
        {"key", key},
        {"value", kernel::ToUtf8(r.watched.valueName)},
        {"kind", app ? "app" : "window"},
        {"condition", ConditionJson(r)},
        {"message", r.message},
    };
    // The two kinds carry different members, so a reader of the JSON must look at "kind" before
    // using "class" or "hwnd". A window registration has a null name.
    if (app) {
        entry["program"] = kernel::ToUtf8(r.program);
        entry["class"] = kernel::ToUtf8(r.className);
        entry["title"] = kernel::ToUtf8(r.windowName);
        entry["flags"] = r.flags;
    } else {
        entry["hwnd"] = r.window;
        entry["userData"] = r.userData;
        entry["pid"] = r.owner.pid;
    }
    return entry;
}

void ListNotifications(bool json)
{
    const auto registrations = notify::ListRegistrations();
    if (json) {
        nlohmann::json list = nlohmann::json::array();
        for (const auto& registration : registrations)
            list.push_back(RegistrationJson(registration));
        PrintJson(list);
        return;
    }
    for (const auto& registration : registrations) {
        // The text line is built from the JSON entry so that both forms agree. The member names
        // used below must therefore match those in RegistrationJson.
        const auto entry = RegistrationJson(registration);
        std::cout << entry["kind"].get<std::string>() << ' ';
        // The name is null for a window registration, and reading null as a string would throw,
        // hence the test of the kind.
        if (registration.kind == NotificationKind::App)
            std::cout << entry["name"].get<std::string>() << ' ';
        // dump() writes the target as JSON: a text target appears in quotes and a number bare, so
        // the text "5" and the number 5 can be told apart.
        std::cout << entry["key"].get<std::string>() << " \"" << entry["value"].get<std::string>() << "\" "
                  << (entry["condition"].is_null() ? std::string("any change")
                                                   : entry["condition"]["comparison"].get<std::string>() + " " +
                                                         entry["condition"]["target"].dump())
                  << " -> message " << registration.message;
        if (registration.kind == NotificationKind::App)
            std::cout << " to \"" << entry["class"].get<std::string>() << "\" \"" << entry["title"].get<std::string>()
                      << "\" or start " << entry["program"].get<std::string>();
        else
            std::cout << " to window " << registration.window << " of process " << registration.owner.pid;
        std::cout << '\n';
    }
}

void ListWakeUps(bool json)
{
    const auto wakeUps = notify::ListWakeUps();
    if (json) {
        // An explicit array prints [] when no wake-up is registered. The times are device-local
        // text in both forms, so they change with the device's time zone.
        nlohmann::json list = nlohmann::json::array();
        for (const auto& wakeUp : wakeUps)
            list.push_back({{"path", kernel::ToUtf8(wakeUp.path)}, {"time", LocalTimeText(wakeUp.utcMicros)}});
        PrintJson(list);
        return;
    }
    for (const auto& wakeUp : wakeUps)
        std::cout << LocalTimeText(wakeUp.utcMicros) << ' ' << kernel::ToUtf8(wakeUp.path) << '\n';
}

}  // namespace

// Goes through the whole list even after a failure, so each start gets its line: successes on
// standard output, failures on standard error. An empty list counts as success. The daemon ignores
// the result, while `wakeups fire` turns false into a failed command.
bool ReportStartedWakeUps(const std::vector<notify::StartedWakeUp>& started)
{
    bool allStarted = true;
    for (const auto& entry : started) {
        const std::string path = kernel::ToUtf8(entry.wakeUp.path);
        const std::string time = LocalTimeText(entry.wakeUp.utcMicros);
        if (entry.error == ERROR_SUCCESS) {
            // The line is flushed at once, because the daemon keeps running and its output may go
            // to a pipe or a file, where it would otherwise sit in the buffer.
            std::cout << "started " << path << " (process " << entry.processId << ") for " << time << std::endl;
            continue;
        }
        allStarted = false;
        std::cerr << "nimbrel-device: cannot start " << path << " for " << time << " (error " << entry.error << ")"
                  << std::endl;
    }
    return allStarted;
}

void AddNotifyCommands(CLI::App& app)
{
    auto* wakeups = app.add_subcommand("wakeups", "the timed wake-ups (times in the device's local time)");
    auto wakeupsJson = std::make_shared<bool>(false);
    wakeups->add_flag("--json", *wakeupsJson, "print JSON");
    // No subcommand is required here, so plain `wakeups` lists. CLI11 also runs this callback when
    // `fire` is given, and without the test `wakeups fire` would print the listing too. The
    // captured pointer stays valid because the application owns its subcommands.
    wakeups->callback([wakeups, wakeupsJson] {
        if (wakeups->get_subcommands().empty())
            ListWakeUps(*wakeupsJson);
    });
    wakeups->add_subcommand("fire", "start the programs whose wake-up is due now, once")->callback([] {
        // The error is raised only after every due entry has been reported. Programs that did
        // start keep running; the exit code just tells that at least one did not.
        if (!ReportStartedWakeUps(notify::StartDueWakeUps(device::NowMicros())))
            throw CommandError("not every due program could be started");
    });

    auto* notifications = app.add_subcommand("notifications", "the registered state notifications");
    auto notificationsJson = std::make_shared<bool>(false);
    notifications->add_flag("--json", *notificationsJson, "print JSON");
    notifications->callback([notificationsJson] { ListNotifications(*notificationsJson); });
}

}  // namespace nimbrel::tool
