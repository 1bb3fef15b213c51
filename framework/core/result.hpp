// Results as values: every fallible step answers its value or a plain error
// text, which is what a page finally sees when a command fails.
#pragma once

#include <expected>
#include <string>
#include <utility>

#include <nlohmann/json.hpp>

namespace fw {

template <class T>
using Result = std::expected<T, std::string>;

// What a command answers: a JSON value, or the plain error text.
using CommandResult = Result<nlohmann::json>;

inline std::unexpected<std::string> fail(std::string text) {
  return std::unexpected(std::move(text));
}

}  // namespace fw

// Evaluates `expr` (a Result); on failure returns its error from the
// enclosing function, else binds the value to `var`. Keeps each command a
// straight list of its steps. `var` names the variable it declares, which
// no parentheses can hold.
// NOLINTBEGIN(bugprone-macro-parentheses)
#define FW_TRY(var, expr)                                                       \
  auto var##_result_ = (expr);                                                  \
  if (!var##_result_) return std::unexpected(std::move(var##_result_).error()); \
  auto var = std::move(var##_result_).value()
// NOLINTEND(bugprone-macro-parentheses)

// The same for steps that answer no value.
#define FW_TRY_VOID(expr)                                                     \
  do {                                                                        \
    auto try_result_ = (expr);                                                \
    if (!try_result_) return std::unexpected(std::move(try_result_).error()); \
  } while (false)
