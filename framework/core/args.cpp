/*
 * Turns the JSON values of a call into typed C++ values without coercing between kinds, so the
 * text "3" is not a number. Both readers look the key up with find_argument and pass the value to
 * convert, which picks its branch by T at compile time and words refusals through argument_error.
 * The templates are defined here and instantiated at the end, so a new T needs an FW_ARG_TYPE line
 * as well as a branch in convert.
 */
#include "framework/core/args.hpp"

#include <cmath>
#include <limits>
#include <type_traits>

namespace fw {
namespace {

using nlohmann::json;

// Small types are promoted before printing, so std::uint8_t reads "from 0 to 255" and not as
// characters.
template <class T>
std::string range_problem() {
  return "expected a whole number from " + std::to_string(std::numeric_limits<T>::min()) + " to " +
         std::to_string(std::numeric_limits<T>::max());
}

// Whole numbers: JSON integers in range, or number values without a
// fraction (a page may send 3.0 for 3). Negative numbers and fractions are
// refused for unsigned types.
template <class T>
std::optional<T> whole_number(const json& value) {
  // Tested first because is_number_integer is also true for unsigned values, and one above the
  // std::int64_t range would be misread there.
  if (value.is_number_unsigned()) {
    const auto n = value.get<std::uint64_t>();
    if (n > static_cast<std::uint64_t>(std::numeric_limits<T>::max())) return std::nullopt;
    return static_cast<T>(n);
  }
  if (value.is_number_integer()) {
    const auto n = value.get<std::int64_t>();
    if constexpr (std::is_unsigned_v<T>) {
      // The sign check has to come before the cast: for std::uint64_t, -1 would turn into the
      // largest value and pass the upper bound.
      if (n < 0 || static_cast<std::uint64_t>(n) > std::numeric_limits<T>::max())
        return std::nullopt;
    } else {
      if (n < std::numeric_limits<T>::min() || n > std::numeric_limits<T>::max())
        return std::nullopt;
    }
    return static_cast<T>(n);
  }
  if (value.is_number_float()) {
    const double d = value.get<double>();
    // Infinity equals its own truncation, so the fraction test alone would let it through.
    if (!std::isfinite(d) || std::trunc(d) != d) return std::nullopt;
    // The upper bound is the power of two just above the maximum, and is exclusive: 256 for
    // std::uint8_t, so 255.0 passes. The maximum of a 64-bit type has no exact double and would
    // round up to a value the cast can't hold.
    if (d < static_cast<double>(std::numeric_limits<T>::min()) ||
        d >= std::ldexp(1.0, std::numeric_limits<T>::digits))
      return std::nullopt;
    return static_cast<T>(d);
  }
  return std::nullopt;
}

template <class T>
Result<T> convert(const json& value, std::string_view command, std::string_view key) {
  if constexpr (std::is_same_v<T, json>) {
    return value;
  } else if constexpr (std::is_same_v<T, std::string>) {
    if (!value.is_string()) return fail(argument_error(command, key, "expected a text"));
    return value.get<std::string>();
  } else if constexpr (std::is_same_v<T, bool>) {
    if (!value.is_boolean()) return fail(argument_error(command, key, "expected true or false"));
    return value.get<bool>();
  } else if constexpr (std::is_integral_v<T>) {
    auto n = whole_number<T>(value);
    if (!n) return fail(argument_error(command, key, range_problem<T>()));
    return *n;
  } else if constexpr (std::is_floating_point_v<T>) {
    if (!value.is_number()) return fail(argument_error(command, key, "expected a number"));
    // JSON integers are accepted too; beyond 2^53 they may be rounded.
    return static_cast<T>(value.get<double>());
  } else {
    // Makes an unsupported T a compile error.
    static_assert(std::is_same_v<T, std::vector<std::string>>);
    if (!value.is_array()) return fail(argument_error(command, key, "expected a list of texts"));
    std::vector<std::string> texts;
    texts.reserve(value.size());
    // One item that is not a text refuses the whole list; an empty array gives an empty list.
    for (const json& item : value) {
      if (!item.is_string()) return fail(argument_error(command, key, "expected a list of texts"));
      texts.push_back(item.get<std::string>());
    }
    return texts;
  }
}

// The pointer refers into invoke.args, so it is valid no longer than the call. Arguments that are
// not an object count as having no keys.
const json* find_argument(const Invoke& invoke, std::string_view key) {
  if (!invoke.args.is_object()) return nullptr;
  auto it = invoke.args.find(key);
  return it == invoke.args.end() ? nullptr : &*it;
}

}  // namespace

std::string argument_error(std::string_view command, std::string_view key,
                           std::string_view problem) {
  return "invalid argument `" + std::string(key) + "` of command " + std::string(command) + ": " +
         std::string(problem);
}

template <class T>
Result<T> arg(const Invoke& invoke, std::string_view key) {
  const json* value = find_argument(invoke, key);
  if (value == nullptr) return fail(argument_error(invoke.command, key, "missing"));
  // A null counts as missing except when T is json, where null is itself a value the command may
  // want.
  if (value->is_null() && !std::is_same_v<T, json>)
    return fail(argument_error(invoke.command, key, "missing"));
  return convert<T>(*value, invoke.command, key);
}

template <class T>
Result<std::optional<T>> opt_arg(const Invoke& invoke, std::string_view key) {
  const json* value = find_argument(invoke, key);
  // Unlike arg, this treats null as left out even for json. A value that is present but mistyped
  // is still refused below.
  if (value == nullptr || value->is_null()) return std::optional<T>{};
  FW_TRY(converted, convert<T>(*value, invoke.command, key));
  return std::optional<T>(std::move(converted));
}

// `T` is a type in template arguments, where no parentheses can go.
// NOLINTBEGIN(bugprone-macro-parentheses)
#define FW_ARG_TYPE(T)                                        \
  template Result<T> arg<T>(const Invoke&, std::string_view); \
  template Result<std::optional<T>> opt_arg<T>(const Invoke&, std::string_view);
// NOLINTEND(bugprone-macro-parentheses)

FW_ARG_TYPE(std::string)
FW_ARG_TYPE(bool)
FW_ARG_TYPE(std::uint8_t)
FW_ARG_TYPE(std::uint16_t)
FW_ARG_TYPE(std::uint32_t)
FW_ARG_TYPE(std::uint64_t)
FW_ARG_TYPE(std::int8_t)
FW_ARG_TYPE(std::int16_t)
FW_ARG_TYPE(std::int32_t)
FW_ARG_TYPE(std::int64_t)
FW_ARG_TYPE(float)
FW_ARG_TYPE(double)
FW_ARG_TYPE(std::vector<std::string>)
FW_ARG_TYPE(nlohmann::json)

#undef FW_ARG_TYPE

}  // namespace fw
