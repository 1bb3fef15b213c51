/*
 * Measures the nesting of raw JSON text with a counter instead of recursion, and words the
 * refusals for text that goes too deep.
 */
#include "framework/core/page_input.hpp"

namespace fw {

bool json_nests_deeper_than(std::string_view text, std::size_t levels) {
  std::size_t depth = 0;
  bool in_string = false;
  for (std::size_t at = 0; at < text.size(); ++at) {
    const char c = text[at];
    if (in_string) {
      if (c == '\\')
        ++at;  // the escaped character, a quote included
      else if (c == '"')
        in_string = false;
    } else if (c == '"') {
      in_string = true;
    } else if (c == '[' || c == '{') {
      // With `levels` 2, "[[[" stops at the third bracket, while "[[],[]]" peaks at 2 and passes.
      if (++depth > levels) return true;
    } else if ((c == ']' || c == '}') && depth > 0) {
      // A stray closing bracket at depth 0 is ignored, since the unsigned count would wrap.
      --depth;
    }
  }
  return false;
}

std::string too_deep_arguments_text(std::string_view command) {
  return "the arguments of " + std::string(command) + " nest deeper than " +
         std::to_string(max_argument_depth) + " levels";
}

std::string too_deep_payload_text(std::string_view event) {
  return "the payload of the event " + std::string(event) + " nests deeper than " +
         std::to_string(max_argument_depth) + " levels";
}

}  // namespace fw
