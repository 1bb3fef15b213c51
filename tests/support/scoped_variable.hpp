// An environment variable set (or, given no value, removed) for a scope,
// with its old value, or its absence, put back at the end.
#pragma once

#include <stdlib.h>

#include <optional>
#include <string>
#include <utility>

namespace kelmo::testing {

class ScopedVariable {
 public:
  ScopedVariable(std::string name, const std::optional<std::string>& value)
      : name_(std::move(name)) {
    if (const char* old = getenv(name_.c_str())) old_ = old;
    put(value);
  }
  // A null `value` removes the variable.
  ScopedVariable(std::string name, const char* value)
      : ScopedVariable(std::move(name), value ? std::optional<std::string>(value) : std::nullopt) {}
  ~ScopedVariable() { put(old_); }
  ScopedVariable(const ScopedVariable&) = delete;
  ScopedVariable& operator=(const ScopedVariable&) = delete;

 private:
  void put(const std::optional<std::string>& value) const {
    if (value) {
      setenv(name_.c_str(), value->c_str(), 1);
    } else {
      unsetenv(name_.c_str());
    }
  }

  std::string name_;
  std::optional<std::string> old_;
};

}  // namespace kelmo::testing
