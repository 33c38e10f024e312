// init: creates a device directory, optionally with sample content.
#include <filesystem>
#include <iostream>

#include "Commands.h"
#include "SampleDevice.h"
#include "device/Config.h"
#include "device/Database.h"
#include "device/DeviceDirectory.h"

namespace nimbrel::tool {

void AddInitCommand(CLI::App& app)
{
    auto* command = app.add_subcommand("init", "create the device");
    auto sample = std::make_shared<bool>(false);
    auto force = std::make_shared<bool>(false);
    command->add_flag("--sample", *sample, "add sample contacts and messages");
    command->add_flag("--force", *force, "replace an existing device");
    command->callback([sample, force] {
        const auto directory = device::Directory();
        if (std::filesystem::exists(device::DatabasePath())) {
            if (!*force)
                throw CommandError("a device already exists in " + directory.string() + " (use --force to replace it)");
            device::CloseConnection();
            std::filesystem::remove_all(directory);
            // Start from a fresh generation so that no cache of the old device is used.
            device::SetDirectory(directory);
        }
        device::EnsureLayout();
        // Write the configuration once so that the device holds every key.
        for (const auto& [key, value] : device::ListConfig())
            device::SetConfig(key, value);
        if (*sample)
            FillSampleDevice();
        std::cout << "device created in " << directory.string() << (*sample ? " with sample content" : "") << '\n';
    });
}

}  // namespace nimbrel::tool
