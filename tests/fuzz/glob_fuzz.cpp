// Window-label globs against a table of every prefix of the pattern
// against every prefix of the text: "*" any run, all else itself.
#include <cstdint>
#include <string>
#include <vector>

#include "framework/core/glob.hpp"
#include "tests/fuzz/fuzz_check.hpp"

namespace {

bool reference(std::string_view pattern, std::string_view text) {
  // matches[j]: the pattern so far matches the first j characters of text.
  std::vector<bool> matches(text.size() + 1, false);
  matches[0] = true;
  for (const char p : pattern) {
    std::vector<bool> next(text.size() + 1, false);
    for (std::size_t j = 0; j <= text.size(); ++j) {
      if (p == '*')
        next[j] = matches[j] || (j > 0 && next[j - 1]);
      else
        next[j] = j > 0 && matches[j - 1] && text[j - 1] == p;
    }
    matches = std::move(next);
  }
  return matches[text.size()];
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto inputs = kelmo::fuzz::parts(kelmo::fuzz::as_text(data, size), 2);
  const bool matched = fw::glob_match(inputs[0], inputs[1]);
  FUZZ_CHECK(matched == reference(inputs[0], inputs[1]),
             kelmo::fuzz::shown(inputs[0]) + " on " + kelmo::fuzz::shown(inputs[1]));
  return 0;
}
