// The package and the desktop entry describe the program by the identity it
// carries: a desktop matches its windows to the entry by the identifier, and
// a renamed or re-versioned program must not ship under its old name.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "manifest/identity.hpp"
#include "src/main/panel.hpp"

namespace kelmo {
namespace {

constexpr std::uint16_t english_ui_language = 0x0409;
constexpr std::uint16_t persian_ui_language = 0x0429;

// The keys of the entry's one group; a key given twice is kept as first seen.
std::map<std::string, std::string> read_desktop_entry(const std::filesystem::path& path) {
  std::map<std::string, std::string> keys;
  std::ifstream in(path);
  std::string line;
  while (std::getline(in, line)) {
    const auto equals = line.find('=');
    if (line.empty() || line[0] == '#' || line[0] == '[' || equals == std::string::npos) continue;
    keys.emplace(line.substr(0, equals), line.substr(equals + 1));
  }
  return keys;
}

TEST(PackageIdentity, package_information_is_the_programs_own) {
  EXPECT_EQ(KELMO_PACKAGE_PRODUCT_NAME, product_name);
  EXPECT_EQ(KELMO_PACKAGE_VERSION, app_version);
  EXPECT_EQ(KELMO_PACKAGE_AUTHORS, package_authors);
  EXPECT_EQ(KELMO_PACKAGE_DESCRIPTION, package_description);
}

TEST(PackageIdentity, desktop_entry_is_named_after_the_identifier) {
  const std::filesystem::path entry = KELMO_DESKTOP_ENTRY;
  EXPECT_EQ(entry.filename().string(), std::string(app_identifier) + ".desktop");
  const auto keys = read_desktop_entry(entry);
  ASSERT_FALSE(keys.empty()) << entry;
  EXPECT_EQ(keys.at("Icon"), app_identifier);
  EXPECT_EQ(keys.at("Exec"), KELMO_PACKAGE_PROGRAM);
}

TEST(PackageIdentity, desktop_entry_shows_the_windows_display_names) {
  const auto keys = read_desktop_entry(KELMO_DESKTOP_ENTRY);
  ASSERT_FALSE(keys.empty());
  EXPECT_EQ(keys.at("Name"), shell::app_display_name(english_ui_language));
  EXPECT_EQ(keys.at("Name[fa]"), shell::app_display_name(persian_ui_language));
}

}  // namespace
}  // namespace kelmo
