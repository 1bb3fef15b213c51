/*
 * Parses a version text of three dotted numbers with optional pre-release and build parts, cutting
 * the optional parts off the end first so that just the numbers remain to be checked.
 */
#include "framework/core/app_description.hpp"

#include <charconv>

namespace fw {
namespace {

std::optional<std::uint64_t> number(std::string_view text) {
  // Leading zeros are refused: "01" fails while a lone "0" passes.
  if (text.empty() || (text.size() > 1 && text.front() == '0')) return std::nullopt;
  std::uint64_t value = 0;
  auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc() || ptr != text.data() + text.size()) return std::nullopt;
  return value;
}

}  // namespace

std::optional<SemVer> parse_semver(std::string_view text) {
  SemVer version;
  // The plus is cut first because build metadata may hold a dash: "1.2.3+b-7" has no pre-release.
  const std::size_t plus = text.find('+');
  if (plus != std::string_view::npos) {
    version.build_metadata = std::string(text.substr(plus + 1));
    if (version.build_metadata.empty()) return std::nullopt;
    text = text.substr(0, plus);
  }
  const std::size_t dash = text.find('-');
  if (dash != std::string_view::npos) {
    version.pre_release = std::string(text.substr(dash + 1));
    if (version.pre_release.empty()) return std::nullopt;
    text = text.substr(0, dash);
  }
  const std::size_t first = text.find('.');
  const std::size_t second = first == std::string_view::npos ? first : text.find('.', first + 1);
  if (second == std::string_view::npos) return std::nullopt;
  auto major = number(text.substr(0, first));
  auto minor = number(text.substr(first + 1, second - first - 1));
  auto patch = number(text.substr(second + 1));
  if (!major || !minor || !patch) return std::nullopt;
  version.major = *major;
  version.minor = *minor;
  version.patch = *patch;
  return version;
}

}  // namespace fw
