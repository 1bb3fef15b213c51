// The script string literal of any text: node's script engine, in strict
// code, reads it back to exactly that text (bytes that are not UTF-8 as
// U+FFFD), and it holds no raw line break of any kind.
#include <cstdint>
#include <string>

#include "src/main/script_literal.hpp"
#include "tests/fuzz/fuzz_check.hpp"
#include "tests/fuzz/node_oracle.hpp"
#include "text/utf8.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text = kelmo::fuzz::as_text(data, size);
  const std::string literal = kelmo::shell::script_string_literal(text);
  const std::string report = kelmo::fuzz::shown(text) + " gave " + kelmo::fuzz::shown(literal);
  FUZZ_CHECK(literal.size() >= 2 && literal.front() == '"' && literal.back() == '"', report);
  for (const char c : literal) FUZZ_CHECK(static_cast<unsigned char>(c) >= 0x20, report);
  // U+2028 and U+2029 end a line in older script engines.
  FUZZ_CHECK(literal.find("\xE2\x80\xA8") == std::string::npos &&
                 literal.find("\xE2\x80\xA9") == std::string::npos,
             report);
  const nlohmann::json read = kelmo::fuzz::ask_node("literal", {literal});
  FUZZ_CHECK(read.value("ok", false), report + " -> " + read.dump());
  FUZZ_CHECK(
      kelmo::fuzz::from_hex(read["value"].get<std::string>()) == kelmo::text::lossy_utf8(text),
      report + " -> " + read.dump());
  return 0;
}
