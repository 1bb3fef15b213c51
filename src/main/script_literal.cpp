#include "src/main/script_literal.hpp"

#include <unicode/uchar.h>
#include <unicode/utf8.h>

#include <cstdint>
#include <cstdio>

namespace kelmo::shell {
namespace {

bool is_printable(UChar32 c) {
  if (c == U' ') return true;
  switch (u_charType(c)) {
    case U_CONTROL_CHAR:
    case U_FORMAT_CHAR:
    case U_SURROGATE:
    case U_PRIVATE_USE_CHAR:
    case U_UNASSIGNED:
    case U_SPACE_SEPARATOR:
    case U_LINE_SEPARATOR:
    case U_PARAGRAPH_SEPARATOR:
      return false;
    default:
      return true;
  }
}

void append_utf8(std::string& out, UChar32 c) {
  char buffer[U8_MAX_LENGTH];
  std::int32_t length = 0;
  U8_APPEND_UNSAFE(buffer, length, c);
  out.append(buffer, static_cast<std::size_t>(length));
}

void append_code_point_escape(std::string& out, UChar32 c) {
  char buffer[16];
  const int length = std::snprintf(buffer, sizeof buffer, "\\u{%x}", static_cast<unsigned>(c));
  out.append(buffer, static_cast<std::size_t>(length));
}

}  // namespace

std::string script_string_literal(std::string_view text) {
  std::string out;
  out.reserve(text.size() + 2);
  out.push_back('"');
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(text.data());
  const auto size = static_cast<std::int32_t>(text.size());
  std::int32_t at = 0;
  while (at < size) {
    UChar32 c = 0;
    // ICU's macro steps `at` inside its own conditions, as ICU means it to.
    // NOLINTNEXTLINE(bugprone-inc-dec-in-conditions)
    U8_NEXT(bytes, at, size, c);
    if (c < 0) c = 0xFFFD;
    switch (c) {
      case U'"':
        out += "\\\"";
        continue;
      case U'\\':
        out += "\\\\";
        continue;
      case U'\t':
        out += "\\t";
        continue;
      case U'\r':
        out += "\\r";
        continue;
      case U'\n':
        out += "\\n";
        continue;
      case 0:
        // "\0" before a digit would read as an octal escape (or a syntax
        // error in strict code), so there the NUL takes the long form.
        if (at < size && bytes[at] >= '0' && bytes[at] <= '9')
          out += "\\u{0}";
        else
          out += "\\0";
        continue;
      default:
        break;
    }
    if (!is_printable(c) || u_hasBinaryProperty(c, UCHAR_GRAPHEME_EXTEND))
      append_code_point_escape(out, c);
    else
      append_utf8(out, c);
  }
  out.push_back('"');
  return out;
}

}  // namespace kelmo::shell
