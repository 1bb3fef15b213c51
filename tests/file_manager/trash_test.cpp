/*
 * Sends real items to the trash and checks both sides: the originals are gone, and the home trash
 * holds each item beside a record of where it came from. trashed_item_for() ties the two together
 * by searching the records for a Path line and deriving the stored item from the record's file
 * name. The helpers build their paths from XDG_DATA_HOME, so the first test asserts that it is set
 * before it looks there.
 */
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>

#include "src/file_manager/copy_move.hpp"
#include "temp_tree.hpp"

namespace {

using kelmo::file_manager::trash_items;
using kelmo::file_manager::testing::exists_no_follow;
using kelmo::file_manager::testing::read_text;
using kelmo::file_manager::testing::TempTree;
using nlohmann::json;

// The home trash of the test's own data folder (XDG_DATA_HOME).
std::filesystem::path home_trash() {
  return std::filesystem::path(getenv("XDG_DATA_HOME")) / "Trash";
}

struct TrashedItem {
  std::string info;                   // the .trashinfo record
  std::filesystem::path stored_item;  // where the item itself went
};

// The trashed item whose record's Path line names `original`, if any.
TrashedItem trashed_item_for(const std::string& original) {
  const auto info_folder = home_trash() / "info";
  if (!std::filesystem::exists(info_folder)) return {};
  for (const auto& entry : std::filesystem::directory_iterator(info_folder)) {
    std::string text = read_text(entry.path());
    // The newlines on both sides make the whole line match, so a record for "/t/a.txt.old" is not
    // taken for "/t/a.txt". stem() then drops the record's suffix: "info/a.txt.trashinfo" leads to
    // "files/a.txt".
    if (text.find("\nPath=" + original + "\n") != std::string::npos)
      return {std::move(text), home_trash() / "files" / entry.path().stem()};
  }
  // With no matching record both fields stay empty, and the caller's check of the record's first
  // line fails.
  return {};
}

TEST(Trash, sends_a_list_to_the_home_trash_with_restorable_records) {
  ASSERT_NE(getenv("XDG_DATA_HOME"), nullptr);
  TempTree tree;
  const std::string a = tree.file("a.txt", "a");
  const std::string b = tree.folder("b");
  const std::string c = tree.file("c d.txt", "c");
  EXPECT_EQ(trash_items({a, b, c}), json({{"done", 3}}));
  EXPECT_EQ(read_text(trashed_item_for(a).stored_item.string()), "a");
  for (const std::string& path : {a, b, c}) {
    EXPECT_FALSE(exists_no_follow(path)) << path;
    // Path= holds the original path, percent-encoded where needed.
    const std::string original = path == c ? tree.path("c%20d.txt") : path;
    const TrashedItem item = trashed_item_for(original);
    EXPECT_EQ(item.info.rfind("[Trash Info]\n", 0), 0u) << path;
    EXPECT_NE(item.info.find("DeletionDate="), std::string::npos) << path;
    EXPECT_TRUE(exists_no_follow(item.stored_item.string())) << path;
  }
}

TEST(Trash, a_root_or_an_unresolvable_path_fails_before_anything_moves) {
  TempTree tree;
  const std::string keep = tree.file("keep.txt");
  // The good item comes first in each list, so trashing items one by one while checking them would
  // already have moved it when the bad path is reached.
  for (const std::vector<std::string>& paths :
       {std::vector<std::string>{keep, "/"}, {keep, ""}, {keep, tree.path("no/such/thing")}}) {
    const auto trashed = trash_items(paths);
    ASSERT_FALSE(trashed);
    EXPECT_EQ(trashed.error().rfind("Error during a `trash` operation: ", 0), 0u)
        << trashed.error();
    EXPECT_TRUE(exists_no_follow(keep));
  }
}

TEST(Trash, a_missing_item_fails_with_the_library_description) {
  TempTree tree;
  const auto trashed = trash_items({tree.path("absent")});
  ASSERT_FALSE(trashed);
  EXPECT_NE(trashed.error().find("absent"), std::string::npos) << trashed.error();
}

}  // namespace
