// Small JSON rules that the GPU figures share.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace kelmo::system_monitor {

// A figure as the page receives it: the number, or null when it is not
// finite (JSON has no infinities or NaN).
nlohmann::json figure(double value);

// The rows under `key`: none when `value` is not an object, lacks the key or
// holds null there; the elements of an array; else the one value itself
// (PowerShell writes a single row as an object, not an array of one).
std::vector<nlohmann::json> json_array_field(const nlohmann::json& value, std::string_view key);

// The text under `key` of a row, or `fallback` when the row is no object or
// holds no text there.
std::string text_field(const nlohmann::json& row, std::string_view key,
                       std::string_view fallback = "");

// The number under `key` of a row, or 0 when it holds no JSON number (a
// number written as text included).
double number_field(const nlohmann::json& row, std::string_view key);

// The value under `key` of a row unchanged, or null when there is none.
nlohmann::json value_field(const nlohmann::json& row, std::string_view key);

}  // namespace kelmo::system_monitor
