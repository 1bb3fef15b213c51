/*
 * Checks the platform's path helpers against literal inputs and expected results: splitting off
 * the last name and the parent, splitting a name at its last dot, joining, and comparing prefixes.
 * Results that may be absent pass through text(), which turns an optional view into an owning
 * optional string, so that a missing part and an empty one stay distinct in the comparisons. The
 * tests create no files.
 */
#include "platform/path_rules.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

using Maybe = std::optional<std::string>;

Maybe text(std::optional<std::string_view> view) {
  return view ? Maybe(std::string(*view)) : std::nullopt;
}

struct ComponentCase {
  std::string path;
  Maybe final_name;
  Maybe parent;
};

TEST(PathRules, final_component_and_parent_follow_posix_rules) {
  // Absent and empty differ here: "Documents" has the parent "", while "/" has no parent at all. A
  // trailing "." is skipped, so "a/." gives "a", but a trailing ".." yields no name and still has
  // a parent.
  const ComponentCase cases[] = {
      {"/home/kim/Documents", "Documents", "/home/kim"},
      {"/home/kim/", "kim", "/home"},
      {"/home", "home", "/"},
      {"/", std::nullopt, std::nullopt},
      {"", std::nullopt, std::nullopt},
      {"Documents", "Documents", ""},
      {"a/b/..", std::nullopt, "a/b"},
      {"../..", std::nullopt, ".."},
      {"a/.", "a", ""},
      {"a//b", "b", "a"},
      {"//srv", "srv", "/"},
      {"./x", "x", "."},
  };
  for (const ComponentCase& c : cases) {
    EXPECT_EQ(text(platform::final_component(c.path)), c.final_name) << c.path;
    EXPECT_EQ(text(platform::parent_path(c.path)), c.parent) << c.path;
  }
}

TEST(PathRules, extension_and_stem_of_names) {
  struct Case {
    std::string name;
    Maybe extension;
    std::string stem;
  };
  // The last dot splits the name, so "archive.tar.gz" gives "gz" and "archive.tar". A leading dot
  // alone does not split, and "trailing." has an extension that is present but empty.
  const Case cases[] = {
      {"Photo.JPG", "JPG", "Photo"},
      {"archive.tar.gz", "gz", "archive.tar"},
      {".gitignore", std::nullopt, ".gitignore"},
      {"my.folder", "folder", "my"},
      {"New folder", std::nullopt, "New folder"},
      {"trailing.", "", "trailing"},
      {"..", std::nullopt, ".."},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(text(platform::extension_of(c.name)), c.extension) << c.name;
    EXPECT_EQ(platform::stem_of(c.name), c.stem) << c.name;
  }
}

TEST(PathRules, join_puts_one_separator_between) {
  EXPECT_EQ(platform::join_path("/a", "b"), "/a/b");
  EXPECT_EQ(platform::join_path("/a/", "b"), "/a/b");
  EXPECT_EQ(platform::join_path("", "b"), "b");
  EXPECT_EQ(platform::with_final_component("/a/x.txt", "y.txt"), "/a/y.txt");
  // A trailing separator does not count as an empty last name: "b" is what gets replaced.
  EXPECT_EQ(platform::with_final_component("/a/b/", "c"), "/a/c");
  EXPECT_EQ(platform::with_final_component("x", "y"), "y");
  EXPECT_EQ(platform::with_final_component("/", "y"), "/y");
}

TEST(PathRules, prefix_test_compares_whole_components) {
  EXPECT_TRUE(platform::starts_with_components("/A", "/A"));
  EXPECT_TRUE(platform::starts_with_components("/A/B", "/A"));
  EXPECT_TRUE(platform::starts_with_components("/A/B/", "/A/"));
  EXPECT_TRUE(platform::starts_with_components("/A//B", "/A"));
  EXPECT_FALSE(platform::starts_with_components("/AB", "/A"));
  EXPECT_FALSE(platform::starts_with_components("/A", "/A/B"));
  EXPECT_FALSE(platform::starts_with_components("A/B", "/A"));
}

}  // namespace
