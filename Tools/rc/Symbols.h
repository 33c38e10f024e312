// The platform's names that a resource script may use without including a
// platform header: window, dialog and control styles (WS_*, WS_EX_*, DS_*,
// ES_*, SS_*, BS_*, LBS_*, CBS_*, LVS_*, LVS_EX_*, DTS_*, UDS_*, PBS_*),
// dialog result ids (IDOK, ...), IDC_STATIC, virtual keys (VK_*) and the
// language ids of the LANGUAGE statement.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace nimbrel::rc {

std::optional<std::int64_t> BuiltinSymbol(std::string_view name);

}  // namespace nimbrel::rc
