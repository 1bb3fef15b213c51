#include "src/fendal/unicode_text.hpp"

#include "text/unicode.hpp"
#include "text/utf8.hpp"

namespace kelmo::fendal {

std::string unicode_lower(std::string_view bytes) {
  return text::lower_case(text::lossy_utf8(bytes));
}

std::string_view trim_double_quotes(std::string_view text) {
  const std::size_t first = text.find_first_not_of('"');
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of('"') - first + 1);
}

}  // namespace kelmo::fendal
