/*
 * Turns printed figures and process ids into numbers without exceptions or locale rules. A figure
 * has its sign and the words for infinity and NaN handled first; the rest must pass a shape check
 * before std::from_chars converts it. The shape also settles what an out-of-range result means,
 * which from_chars alone does not tell. Process ids take a separate, stricter path that trims no
 * white space.
 */
#include "src/system_monitor/number_text.hpp"

#include <charconv>
#include <cmath>
#include <limits>
#include <string>

#include "text/unicode.hpp"

namespace kelmo::system_monitor {
namespace {

bool is_digit(char c) { return c >= '0' && c <= '9'; }

bool equals_ignoring_case(std::string_view text, std::string_view lower_word) {
  if (text.size() != lower_word.size()) return false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c != lower_word[i]) return false;
  }
  return true;
}

// Digits with at most one point and at least one digit, then an optional
// exponent with at least one digit. On success `magnitude` holds the power
// of ten of the leading significant digit, which tells a number too large
// for a double from one too small.
struct DecimalShape {
  long long magnitude = 0;
};

// Scans once, counting integer digits from the first non-zero one and the zeros that directly
// follow the point. A sign at the start leaves no digits counted, so text such as "+-5" is
// rejected after the caller has removed one sign.
std::optional<DecimalShape> decimal_shape(std::string_view text) {
  DecimalShape shape;
  std::size_t at = 0;
  std::size_t digits = 0;
  bool point = false;
  long long integer_digits = 0;
  long long leading_zeros_after_point = 0;
  bool seen_significant = false;
  for (; at < text.size(); ++at) {
    const char c = text[at];
    if (c == '.') {
      if (point) return std::nullopt;
      point = true;
    } else if (is_digit(c)) {
      ++digits;
      if (c != '0') seen_significant = true;
      if (!point && seen_significant) ++integer_digits;
      if (point && !seen_significant) ++leading_zeros_after_point;
    } else {
      break;
    }
  }
  if (digits == 0) return std::nullopt;
  long long exponent = 0;
  if (at < text.size()) {
    if (text[at] != 'e' && text[at] != 'E') return std::nullopt;
    ++at;
    bool negative = false;
    if (at < text.size() && (text[at] == '+' || text[at] == '-')) negative = text[at++] == '-';
    // An exponent mark needs digits after it: "1e" and "1e+" are no numbers.
    if (at == text.size()) return std::nullopt;
    for (; at < text.size(); ++at) {
      if (!is_digit(text[at])) return std::nullopt;
      // Beyond this the value is infinite or zero either way.
      if (exponent < 1'000'000'000) exponent = exponent * 10 + (text[at] - '0');
    }
    if (negative) exponent = -exponent;
  }
  // "1234.5" has four integer digits and gives 3; "0.00012" has three zeros after the point and
  // gives -4; "1e400" gives 400.
  shape.magnitude =
      integer_digits > 0 ? integer_digits - 1 + exponent : exponent - leading_zeros_after_point - 1;
  return shape;
}

}  // namespace

std::optional<double> parse_number(std::string_view text) {
  text = text::trim_white_space(text);
  bool negative = false;
  if (!text.empty() && (text[0] == '+' || text[0] == '-')) {
    negative = text[0] == '-';
    text.remove_prefix(1);
  }
  const double sign = negative ? -1.0 : 1.0;
  if (equals_ignoring_case(text, "inf") || equals_ignoring_case(text, "infinity"))
    return sign * std::numeric_limits<double>::infinity();
  if (equals_ignoring_case(text, "nan")) return std::copysign(std::nan(""), sign);

  const auto shape = decimal_shape(text);
  if (!shape) return std::nullopt;
  double value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error == std::errc::result_out_of_range) {
    // "1e400" has magnitude 400 and becomes infinity, while "1e-400" has -400 and becomes 0; the
    // sign is applied below.
    value = shape->magnitude > 0 ? std::numeric_limits<double>::infinity() : 0.0;
  } else if (error != std::errc() || end != text.data() + text.size()) {
    return std::nullopt;
  }
  return sign * value;
}

std::optional<std::uint32_t> parse_process_id(std::string_view text) {
  if (!text.empty() && text[0] == '+') text.remove_prefix(1);
  if (text.empty()) return std::nullopt;
  std::uint32_t value = 0;
  // Checking the digits first also refuses a second sign, as in "+-5".
  for (const char c : text)
    if (!is_digit(c)) return std::nullopt;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // 4294967295 is the largest id accepted; 4294967296 is out of range and gives nothing instead of
  // wrapping to 0.
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

}  // namespace kelmo::system_monitor
