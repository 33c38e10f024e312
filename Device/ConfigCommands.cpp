// config get|set|list: the device configuration.
#include <iostream>

#include "Commands.h"
#include "device/Config.h"

namespace nimbrel::tool {

void AddConfigCommands(CLI::App& app)
{
    auto* config = app.add_subcommand("config", "device configuration");
    config->require_subcommand(1);

    auto* get = config->add_subcommand("get", "print one value");
    auto key = std::make_shared<std::string>();
    get->add_option("KEY", *key)->required();
    get->callback([key] { std::cout << device::GetConfig(*key) << '\n'; });

    auto* set = config->add_subcommand("set", "change one value");
    // Set has its own key storage, apart from that of get; its callback holds both strings until
    // the command runs.
    auto setKey = std::make_shared<std::string>();
    auto value = std::make_shared<std::string>();
    set->add_option("KEY", *setKey)->required();
    set->add_option("VALUE", *value)->required();
    set->callback([setKey, value] { device::SetConfig(*setKey, *value); });

    auto* list = config->add_subcommand("list", "print every value");
    auto json = std::make_shared<bool>(false);
    list->add_flag("--json", *json, "print JSON");
    list->callback([json] {
        const auto entries = device::ListConfig();
        if (*json) {
            // Starting from an explicit object makes an empty configuration print as {} and not as
            // null. The object sorts its keys, so the JSON order can differ from the text listing,
            // which keeps the order of ListConfig.
            nlohmann::json object = nlohmann::json::object();
            for (const auto& [k, v] : entries)
                object[k] = v;
            PrintJson(object);
            return;
        }
        // Values are written raw, without quoting or escaping, so a script that needs exact values
        // should use the JSON form.
        for (const auto& [k, v] : entries)
            std::cout << k << " = " << v << '\n';
    });
}

}  // namespace nimbrel::tool
