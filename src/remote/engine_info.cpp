#include "src/remote/engine_info.hpp"

#include <string>

#include "text/unicode.hpp"
#include "text/utf8.hpp"

namespace kelmo::remote {
namespace {

// The first line, its line end removed, that begins with "{" once its
// leading white space is; "{}" when there is none.
std::string_view object_line(std::string_view output) {
  while (!output.empty()) {
    const std::size_t end = output.find('\n');
    std::string_view line = output.substr(0, end);
    if (line.ends_with('\r')) line.remove_suffix(1);
    if (text::trim_white_space(line).starts_with('{')) return line;
    if (end == std::string_view::npos) break;
    output.remove_prefix(end + 1);
  }
  return "{}";
}

}  // namespace

nlohmann::json engine_info_from_output(std::string_view output) {
  nlohmann::json info = nlohmann::json::parse(object_line(output), nullptr, false);
  if (!info.is_object()) info = nlohmann::json::object();
  info["installed"] = true;
  const auto service = info.find("service");
  const bool service_on = service != info.end() && service->is_boolean() && service->get<bool>();
  if (!service_on) info["id"] = nullptr;
  return info;
}

}  // namespace kelmo::remote
