// What every fuzz target shares: a check that reports the broken rule and
// ends the run (libFuzzer then keeps the input), and small views of the
// fuzzer's bytes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

namespace kelmo::fuzz {

[[noreturn]] inline void broken(const char* rule, const char* file, int line,
                                std::string_view detail) {
  std::fprintf(stderr, "%s:%d: broken rule: %s\n", file, line, rule);
  if (!detail.empty())
    std::fprintf(stderr, "  %.*s\n", static_cast<int>(detail.size()), detail.data());
  std::abort();
}

// Bytes as printable text for reports: every byte outside 0x20..0x7E as \xHH.
inline std::string shown(std::string_view bytes) {
  static constexpr char hex[] = "0123456789abcdef";
  std::string out;
  for (const char c : bytes) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte >= 0x20 && byte < 0x7F && byte != '\\') {
      out.push_back(c);
    } else {
      out += "\\x";
      out.push_back(hex[byte >> 4]);
      out.push_back(hex[byte & 0xF]);
    }
  }
  return out;
}

inline std::string_view as_text(const std::uint8_t* data, std::size_t size) {
  return {reinterpret_cast<const char*>(data), size};
}

// The input cut at each NUL byte into `count` parts (the last takes the
// rest, missing parts are empty), so that one input feeds several arguments.
inline std::vector<std::string_view> parts(std::string_view text, std::size_t count) {
  std::vector<std::string_view> out;
  while (out.size() + 1 < count) {
    const std::size_t cut = text.find('\0');
    if (cut == std::string_view::npos) break;
    out.push_back(text.substr(0, cut));
    text.remove_prefix(cut + 1);
  }
  out.push_back(text);
  out.resize(count);
  return out;
}

}  // namespace kelmo::fuzz

// Checks `rule`; on a break, reports it with `detail` (a text) and aborts.
#define FUZZ_CHECK(rule, detail) \
  ((rule) ? static_cast<void>(0) : ::kelmo::fuzz::broken(#rule, __FILE__, __LINE__, (detail)))
