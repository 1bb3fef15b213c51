// Reading what a program printed as one JSON value.
#pragma once

#include <optional>
#include <string_view>

#include <nlohmann/json.hpp>

namespace kelmo::system_monitor {

// `output` without white space at either end, parsed as one JSON value; a
// leading byte-order mark (which PowerShell writes once its output encoding
// is switched to UTF-8) is passed over. Nothing when it is not JSON (empty
// output included).
std::optional<nlohmann::json> parse_program_json(std::string_view output);

}  // namespace kelmo::system_monitor
