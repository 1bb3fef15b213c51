#include "src/file_manager/browse.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>

#include "framework/core/answer_text.hpp"
#include "temp_tree.hpp"
#include "tests/support/scoped_variable.hpp"

namespace {

using kelmo::file_manager::list_roots;
using kelmo::file_manager::testing::TempTree;
using kelmo::testing::ScopedVariable;
using nlohmann::json;

// The listing as the page holds it.
kelmo::file_manager::Result<json> list_folder(const std::string& path) {
  auto listing = kelmo::file_manager::list_folder(path);
  if (!listing) return listing;
  return fw::plain_json(*listing);
}

std::vector<std::string> names_of(const json& entries) {
  std::vector<std::string> names;
  for (const json& entry : entries) names.push_back(entry["name"]);
  return names;
}

TEST(ListFolder, an_empty_folder_lists_nothing) {
  TempTree tree;
  const auto listing = list_folder(tree.root());
  ASSERT_TRUE(listing) << listing.error();
  EXPECT_EQ((*listing)["entries"], json::array());
  EXPECT_EQ((*listing)["path"], tree.root());
}

TEST(ListFolder, folders_first_then_names_in_lower_case) {
  TempTree tree;
  tree.file("B.txt");
  tree.file("a.txt");
  tree.folder("zeta");
  tree.folder("Alpha");
  tree.file("\xC3\x89mile");
  tree.file("file10");
  tree.file("file2");
  tree.link("to-folder", tree.path("zeta"));
  tree.link("dangling", tree.path("none"));
  const auto listing = list_folder(tree.root());
  ASSERT_TRUE(listing);
  EXPECT_EQ(names_of((*listing)["entries"]),
            (std::vector<std::string>{"Alpha", "to-folder", "zeta", "a.txt", "B.txt", "dangling",
                                      "file10", "file2", "\xC3\x89mile"}));
}

TEST(ListFolder, keeps_the_path_as_sent_and_joins_entries_with_one_separator) {
  TempTree tree;
  tree.file("Kim/x.txt");
  const auto listing = list_folder(tree.path("Kim") + "/");
  ASSERT_TRUE(listing);
  EXPECT_EQ((*listing)["path"], tree.path("Kim") + "/");
  EXPECT_EQ((*listing)["entries"][0]["path"], tree.path("Kim/x.txt"));
  EXPECT_EQ((*listing)["parent"], tree.root());
}

TEST(ListFolder, parent_rule) {
  TempTree tree;
  tree.folder("Documents");
  const std::pair<std::string, json> cases[] = {
      {"/", nullptr}, {"/tmp", "/"}, {tree.path("Documents"), tree.root()}};
  for (const auto& [path, parent] : cases) {
    const auto listing = list_folder(path);
    ASSERT_TRUE(listing) << path;
    EXPECT_EQ((*listing)["parent"], parent) << path;
  }
  kelmo::file_manager::testing::ScopedWorkingFolder working(tree.root());
  const auto relative = list_folder("Documents");
  ASSERT_TRUE(relative);
  EXPECT_EQ((*relative)["parent"], "");
}

TEST(ListFolder, a_file_or_a_missing_folder_fails_with_the_system_text) {
  TempTree tree;
  const auto file = list_folder(tree.file("x.txt"));
  ASSERT_FALSE(file);
  EXPECT_EQ(file.error(), "Not a directory (os error 20)");
  const auto missing = list_folder(tree.path("missing"));
  ASSERT_FALSE(missing);
  EXPECT_EQ(missing.error(), "No such file or directory (os error 2)");
  const auto nul = list_folder(tree.root() + std::string("\0/etc", 5));
  ASSERT_FALSE(nul);
  EXPECT_EQ(nul.error(), "strings passed to WinAPI cannot contain NULs");
}

TEST(ListFolder, names_that_are_not_utf8_still_make_valid_json) {
  TempTree tree;
  tree.file("ok.txt");
  tree.file("broken\xC3(.txt");
  const auto listing = list_folder(tree.root());
  ASSERT_TRUE(listing);
  EXPECT_EQ(names_of((*listing)["entries"]),
            (std::vector<std::string>{"broken\xEF\xBF\xBD(.txt", "ok.txt"}));
  EXPECT_NO_THROW((void)listing->dump());
}

// Big folders are read in blocks and examined on several threads; the
// listing must be the one a single pass over the folder gives: every entry
// once, folders first, lower-cased names in byte order, equal names in the
// order the folder yields them. Names share long beginnings and differ only
// in case, so that the order is decided past any prefix kept for sorting.
TEST(ListFolder, a_big_folder_lists_each_entry_once_in_the_order_of_one_pass) {
  TempTree tree;
  for (int i = 0; i < 5000; ++i) {
    const std::string number = std::to_string(i % 2500);
    if (i % 50 == 0)
      tree.folder("Folder " + number);
    else if (i % 2500 == 1)
      tree.link("A link to folder " + std::to_string(i), tree.path("Folder 0"));
    else
      tree.file((i < 2500 ? "a very long shared beginning " : "A VERY LONG SHARED BEGINNING ") +
                    number + ".txt",
                std::string(static_cast<std::size_t>(i % 7), 'x'));
  }
  struct Expected {
    bool dir;
    std::string name, lowered;
    std::uintmax_t size;
  };
  std::vector<Expected> expected;
  for (const auto& item : std::filesystem::directory_iterator(tree.root())) {
    std::string name = item.path().filename().string();
    std::string lowered = name;
    for (char& c : lowered) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    const bool dir = item.is_directory();
    expected.push_back({dir, name, lowered, dir ? 0 : item.file_size()});
  }
  std::stable_sort(expected.begin(), expected.end(), [](const Expected& a, const Expected& b) {
    if (a.dir != b.dir) return a.dir;
    return a.lowered < b.lowered;
  });

  const auto listing = list_folder(tree.root());
  ASSERT_TRUE(listing);
  const json& entries = (*listing)["entries"];
  ASSERT_EQ(entries.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    ASSERT_EQ(entries[i]["name"], expected[i].name) << i;
    EXPECT_EQ(entries[i]["dir"], expected[i].dir) << expected[i].name;
    EXPECT_EQ(entries[i]["size"], expected[i].size) << expected[i].name;
    EXPECT_EQ(entries[i]["path"], tree.path(expected[i].name));
  }
}

class Roots : public ::testing::Test {
 protected:
  TempTree tree;
  ScopedVariable profile{"USERPROFILE", nullptr};
  ScopedVariable home{"HOME", tree.root().c_str()};
};

TEST_F(Roots, places_are_home_then_the_well_known_folders_that_exist) {
  for (const char* name : {"Videos", "Desktop", "Documents", "Pictures", "Music"})
    tree.folder(name);
  tree.file("Downloads");  // a file is no folder to offer
  const json roots = list_roots();
  const json expected_places = json::array({
      {{"id", "home"}, {"path", tree.root()}},
      {{"id", "desktop"}, {"path", tree.path("Desktop")}},
      {{"id", "documents"}, {"path", tree.path("Documents")}},
      {{"id", "pictures"}, {"path", tree.path("Pictures")}},
      {{"id", "music"}, {"path", tree.path("Music")}},
      {{"id", "videos"}, {"path", tree.path("Videos")}},
  });
  EXPECT_EQ(roots["places"], expected_places);
  EXPECT_EQ(roots["drives"], json::parse(R"([{"name":"/","path":"/"}])"));
  EXPECT_EQ(roots["sep"], "/");
}

TEST_F(Roots, userprofile_wins_and_a_missing_home_is_empty) {
  {
    ScopedVariable profile_set("USERPROFILE", tree.path("profile").c_str());
    EXPECT_EQ(list_roots()["places"][0]["path"], tree.path("profile"));
  }
  ScopedVariable no_home("HOME", nullptr);
  kelmo::file_manager::testing::ScopedWorkingFolder working(tree.root());
  tree.folder("Music");  // looked up relative to the working folder
  const json places = list_roots()["places"];
  EXPECT_EQ(places, json::parse(R"([{"id":"home","path":""},{"id":"music","path":"Music"}])"));
}

}  // namespace
