/*
 * Reads loosely shaped JSON rows through one lookup, which yields a null pointer for a row that is
 * no object or a key that is absent; each reader turns that into its own default, so callers need
 * no shape checks.
 */
#include "src/system_monitor/gpu_json.hpp"

#include <cmath>

namespace kelmo::system_monitor {
namespace {

// The pointer refers into `row`, so it is good only while the row lives unchanged.
const nlohmann::json* field(const nlohmann::json& row, std::string_view key) {
  if (!row.is_object()) return nullptr;
  const auto found = row.find(key);
  return found == row.end() ? nullptr : &*found;
}

}  // namespace

nlohmann::json figure(double value) {
  if (!std::isfinite(value)) return nullptr;
  return value;
}

std::vector<nlohmann::json> json_array_field(const nlohmann::json& value, std::string_view key) {
  const nlohmann::json* rows = field(value, key);
  if (rows == nullptr || rows->is_null()) return {};
  if (rows->is_array()) return rows->get<std::vector<nlohmann::json>>();
  // A lone object, number or text becomes a list of one, so callers loop the same way over either
  // form.
  return {*rows};
}

std::string text_field(const nlohmann::json& row, std::string_view key, std::string_view fallback) {
  const nlohmann::json* text = field(row, key);
  if (text == nullptr || !text->is_string()) return std::string(fallback);
  return text->get<std::string>();
}

double number_field(const nlohmann::json& row, std::string_view key) {
  const nlohmann::json* number = field(row, key);
  if (number == nullptr || !number->is_number()) return 0;
  return number->get<double>();
}

nlohmann::json value_field(const nlohmann::json& row, std::string_view key) {
  const nlohmann::json* value = field(row, key);
  return value == nullptr ? nlohmann::json(nullptr) : *value;
}

}  // namespace kelmo::system_monitor
