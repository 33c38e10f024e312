// The text form of `ui tree`: one line per window, indented under its
// parent, then the soft keys and the open menu.
#pragma once

#include <string>

#include <nlohmann/json.hpp>

namespace nimbrel::tool {

std::string UiTreeText(const nlohmann::json& document);

}  // namespace nimbrel::tool
