// Shell-style label patterns: "*" stands for any run of characters (none
// included); every other character stands for itself, case sensitive.
#pragma once

#include <string>
#include <string_view>

namespace fw {

bool glob_match(std::string_view pattern, std::string_view text);

class Glob {
 public:
  explicit Glob(std::string pattern) : pattern_(std::move(pattern)) {}
  bool matches(std::string_view text) const { return glob_match(pattern_, text); }
  const std::string& text() const { return pattern_; }

 private:
  std::string pattern_;
};

}  // namespace fw
