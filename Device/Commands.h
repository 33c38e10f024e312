// nimbrel-device: each group of commands lives in its own file and adds its
// subcommands to the application here.
#pragma once

#include <CLI/CLI.hpp>
#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace nimbrel::notify {
struct StartedWakeUp;
}

namespace nimbrel::tool {

void AddInitCommand(CLI::App& app);
void AddConfigCommands(CLI::App& app);
void AddClockCommands(CLI::App& app);
void AddRegistryCommands(CLI::App& app);
void AddContactCommands(CLI::App& app);
void AddCallCommands(CLI::App& app);
void AddSmsCommands(CLI::App& app);
void AddRequestsCommands(CLI::App& app);
void AddInstallCommands(CLI::App& app);
void AddNotifyCommands(CLI::App& app);
void AddDaemonCommand(CLI::App& app);
void AddUiCommands(CLI::App& app);

// Prints one line per wake-up that was started or could not be; false when
// one could not.
bool ReportStartedWakeUps(const std::vector<notify::StartedWakeUp>& started);

// Prints a listing either as JSON (one document) or as the text lines given.
void PrintJson(const nlohmann::json& value);

// A command failed: the message goes to standard error and the exit code is 1.
class CommandError : public std::runtime_error {
public:
    explicit CommandError(const std::string& what) : std::runtime_error(what) {}
};

}  // namespace nimbrel::tool
