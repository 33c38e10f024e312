// nimbrel-device plays the world around the phone: it creates and configures
// the device, moves its clock, edits its registry and stores, plays the
// network and the caller, and drives the running program's screen.
#include <iostream>

#include "Commands.h"
#include "device/DeviceDirectory.h"
#include "device/DeviceError.h"

namespace nimbrel::tool {

void PrintJson(const nlohmann::json& value)
{
    std::cout << value.dump(2) << '\n';
}

}  // namespace nimbrel::tool

int main(int argc, char** argv)
{
    using namespace nimbrel;
    CLI::App app{"nimbrel-device: the device around the Nimbrel program"};
    app.require_subcommand(1);
    std::string deviceDirectory;
    app.add_option("--device", deviceDirectory, "the device directory (default: $NIMBREL_DEVICE)");
    app.parse_complete_callback([&] {
        if (!deviceDirectory.empty())
            device::SetDirectory(deviceDirectory);
    });

    tool::AddInitCommand(app);
    tool::AddConfigCommands(app);
    tool::AddClockCommands(app);
    tool::AddRegistryCommands(app);
    tool::AddContactCommands(app);
    tool::AddCallCommands(app);
    tool::AddSmsCommands(app);
    tool::AddRequestsCommands(app);
    tool::AddInstallCommands(app);
    tool::AddNotifyCommands(app);
    tool::AddDaemonCommand(app);
    tool::AddUiCommands(app);

    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& error) {
        return app.exit(error);
    } catch (const std::exception& error) {
        std::cerr << "nimbrel-device: " << error.what() << '\n';
        return 1;
    }
    return 0;
}
