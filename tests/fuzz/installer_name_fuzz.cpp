// The installer file name a page sends, against a plain reading of the
// cleaning rule: the same answer for every name, and every accepted name
// one that can only land directly in its download folder.
#include <cstdint>
#include <string>

#include "src/downloads/installer_name.hpp"
#include "tests/fuzz/fuzz_check.hpp"

namespace {

bool is_kept(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
         c == '.' || c == '_';
}

char lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c; }

std::expected<std::string, std::string> reference(std::string_view name) {
  // 1. The part after the last "/" or "\".
  std::string_view last = name;
  for (std::size_t i = 0; i < name.size(); ++i)
    if (name[i] == '/' || name[i] == '\\') last = name.substr(i + 1);
  // 2. Only ASCII letters, digits, "-", "." and "_" stay.
  std::string kept;
  for (const char c : last)
    if (is_kept(c)) kept.push_back(c);
  // 3. Dots go from both ends.
  while (!kept.empty() && kept.front() == '.') kept.erase(kept.begin());
  while (!kept.empty() && kept.back() == '.') kept.pop_back();
  // 4. 1 to 128 bytes.
  if (kept.empty() || kept.size() > 128) return std::unexpected("bad installer name");
  // 5. A known ending in any case.
  std::string folded;
  for (const char c : kept) folded.push_back(lower(c));
  for (const char* suffix : {".exe", ".msi", ".appimage", ".deb"})
    if (folded.ends_with(suffix)) return kept;
  return std::unexpected("unsupported installer kind");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view name = kelmo::fuzz::as_text(data, size);
  const auto answer = kelmo::downloads::check_installer_name(name);
  const std::string report = kelmo::fuzz::shown(name);
  FUZZ_CHECK(answer == reference(name), report);
  if (answer) {
    FUZZ_CHECK(answer->find_first_of("/\\") == std::string::npos && *answer != "." &&
                   *answer != ".." && answer->front() != '.',
               report);
  }
  return 0;
}
