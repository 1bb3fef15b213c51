#include "src/downloads/installer_name.hpp"

#include <array>

namespace kelmo::downloads {
namespace {

constexpr std::array<std::string_view, 4> installer_suffixes = {".exe", ".msi", ".appimage",
                                                                ".deb"};

bool is_kept(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
         c == '.' || c == '_';
}

}  // namespace

std::string ascii_lower(std::string_view text) {
  std::string lower(text);
  for (char& c : lower) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return lower;
}

std::expected<std::string, std::string> check_installer_name(std::string_view name) {
  const std::size_t last_separator = name.find_last_of("/\\");
  if (last_separator != std::string_view::npos) name.remove_prefix(last_separator + 1);

  std::string cleaned;
  for (const char c : name) {
    if (is_kept(c)) cleaned.push_back(c);
  }
  const std::size_t first = cleaned.find_first_not_of('.');
  if (first == std::string::npos) return std::unexpected(std::string(bad_installer_name_text));
  cleaned = cleaned.substr(first, cleaned.find_last_not_of('.') - first + 1);
  if (cleaned.size() > max_installer_name_bytes)
    return std::unexpected(std::string(bad_installer_name_text));

  const std::string lower = ascii_lower(cleaned);
  for (const std::string_view suffix : installer_suffixes) {
    if (lower.ends_with(suffix)) return cleaned;
  }
  return std::unexpected(std::string(unsupported_installer_kind_text));
}

}  // namespace kelmo::downloads
