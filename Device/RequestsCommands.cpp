// requests: what programs asked of the platform's own applications (the
// composer, the browser, the messaging application), oldest first.
#include <iostream>

#include "Commands.h"
#include "LocalTimeText.h"
#include "device/Requests.h"

namespace nimbrel::tool {

// Adds a command that reads the recorded requests when its callback runs and prints them as a JSON
// array or as one line each. The flag is held by a shared pointer because parsing sets it after
// this function has returned.
void AddRequestsCommands(CLI::App& app)
{
    auto json = std::make_shared<bool>(false);
    auto* requests = app.add_subcommand("requests", "what was asked of the composer, the browser and the messaging "
                                                    "application");
    requests->add_flag("--json", *json, "print JSON");
    requests->callback([json] {
        const auto list = device::ListRequests();
        if (*json) {
            // Starting from an explicit array makes an empty list print as [] and not as null.
            nlohmann::json out = nlohmann::json::array();
            for (const auto& request : list) {
                out.push_back({{"id", request.id}, {"kind", request.kind},
                    {"time", LocalTimeText(request.timeUtcMicros)}, {"fields", request.fields}});
            }
            PrintJson(out);
            return;
        }
        // dump() without an indent escapes newlines, so a request stays on one line.
        for (const auto& request : list)
            std::cout << LocalTimeText(request.timeUtcMicros) << ' ' << request.kind << ' ' << request.fields.dump()
                      << '\n';
    });
}

}  // namespace nimbrel::tool
