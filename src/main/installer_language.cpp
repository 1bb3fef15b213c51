#include "src/main/installer_language.hpp"

#include <charconv>

#include "platform/process.hpp"

namespace kelmo::shell {
namespace {

bool is_ascii_space(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

}  // namespace

std::vector<std::string> installer_language_candidates(std::optional<std::string_view> publisher,
                                                       std::string_view identifier) {
  std::vector<std::string> candidates;
  if (publisher) candidates.emplace_back(*publisher);
  if (const std::size_t dot = identifier.find('.'); dot != std::string_view::npos) {
    const std::string_view rest = identifier.substr(dot + 1);
    candidates.emplace_back(rest.substr(0, rest.find('.')));
  }
  return candidates;
}

std::optional<std::uint32_t> last_number_word(std::string_view output) {
  std::size_t end = output.size();
  while (end > 0 && is_ascii_space(output[end - 1])) --end;
  std::size_t begin = end;
  while (begin > 0 && !is_ascii_space(output[begin - 1])) --begin;
  std::string_view word = output.substr(begin, end - begin);
  if (word.starts_with('+')) word.remove_prefix(1);
  if (word.empty()) return std::nullopt;
  std::uint32_t number = 0;
  const auto [stop, error] = std::from_chars(word.data(), word.data() + word.size(), number);
  if (error != std::errc() || stop != word.data() + word.size()) return std::nullopt;
  return number;
}

std::string ui_language_of(std::uint32_t language_id) {
  switch (language_id & 0x3FF) {
    case 0x29:
      return "fa";
    case 0x09:
      return "en";
    case 0x01:
      return "ar";
    default:
      return "";
  }
}

std::string read_installer_language(const fw::AppDescription& description) {
  const std::string& product = description.config.product_name;
  for (const std::string& candidate :
       installer_language_candidates(std::nullopt, description.config.identifier)) {
    const auto run = platform::run_capture(
        {"reg",
         {"query", "HKCU\\Software\\" + candidate + "\\" + product, "/v", "Installer Language"}});
    if (!run) continue;
    if (const auto number = last_number_word(run->output)) return ui_language_of(*number);
  }
  return "";
}

}  // namespace kelmo::shell
