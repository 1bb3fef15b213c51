// Reading a command's named arguments from the call's JSON object. Each
// reader refuses a missing or mistyped argument with the framework's own
// text, which names the argument and the command, so that commands can read
// their arguments in order and stop at the first refusal.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "framework/core/invoke.hpp"
#include "framework/core/result.hpp"

namespace fw {

// Supported T: std::string, bool, std::uint8_t, std::uint16_t, std::uint32_t,
// std::uint64_t, std::int8_t, std::int16_t, std::int32_t, std::int64_t,
// float, double, std::vector<std::string>, nlohmann::json.
template <class T>
Result<T> arg(const Invoke& invoke, std::string_view key);

// The same, for an argument that may be left out: absent or null is nullopt.
template <class T>
Result<std::optional<T>> opt_arg(const Invoke& invoke, std::string_view key);

// The refusal text of a reader, also used for managed states.
std::string argument_error(std::string_view command, std::string_view key,
                           std::string_view problem);

}  // namespace fw
