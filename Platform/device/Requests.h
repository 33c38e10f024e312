// Requests made to the platform's own applications (the composer, the
// browser, the messaging application). Each area that stands in for one of
// them records what it was asked here, with the request's fields under their
// platform names, so that `nimbrel-device requests` and tests can see what a
// program asked for. A request is kept until the device is removed.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace nimbrel::device {

struct Request {
    std::int64_t id = 0;
    std::string kind;                 // "compose", "browse", "switch-account", ...
    std::int64_t timeUtcMicros = 0;   // by the device clock
    nlohmann::json fields;            // an object
};

// Stores one request at the device clock's time and returns its id. Throws
// DeviceError when device.db cannot be written.
std::int64_t RecordRequest(std::string_view kind, const nlohmann::json& fields);

// Every request in the order they were made.
std::vector<Request> ListRequests();

}  // namespace nimbrel::device
