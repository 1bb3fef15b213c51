#include "src/system_monitor/program_output.hpp"

#include "text/unicode.hpp"

namespace kelmo::system_monitor {

std::optional<nlohmann::json> parse_program_json(std::string_view output) {
  nlohmann::json value =
      nlohmann::json::parse(text::trim_white_space(output), nullptr, /*allow_exceptions=*/false);
  if (value.is_discarded()) return std::nullopt;
  return value;
}

}  // namespace kelmo::system_monitor
