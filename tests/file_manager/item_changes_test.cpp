/*
 * Exercises renaming and creating items on a real temporary tree, checking both the JSON answer
 * and what is on disk afterwards. Renaming refuses a taken name, while creating steps aside to a
 * numbered one. Failures come back as error text: fixed messages for bad names, system error
 * wording for the rest.
 */
#include "src/file_manager/item_changes.hpp"

#include <gtest/gtest.h>

#include <filesystem>

#include "temp_tree.hpp"

namespace {

using kelmo::file_manager::create_file;
using kelmo::file_manager::create_folder;
using kelmo::file_manager::rename_item;
using kelmo::file_manager::testing::exists_no_follow;
using kelmo::file_manager::testing::read_text;
using kelmo::file_manager::testing::TempTree;
using nlohmann::json;

TEST(Rename, refuses_empty_names_and_the_nine_invalid_characters) {
  TempTree tree;
  const std::string path = tree.file("x.txt");
  for (const char* name : {"", "a/b", "a\\b", "a:b", "a*b", "a?b", "a\"b", "a<b", "a>b", "a|b"}) {
    const auto renamed = rename_item(path, name);
    ASSERT_FALSE(renamed) << name;
    EXPECT_EQ(renamed.error(), "invalid name");
  }
  EXPECT_TRUE(exists_no_follow(path));
}

TEST(Rename, refuses_a_name_that_is_taken_including_dot_and_dot_dot) {
  TempTree tree;
  const std::string path = tree.file("x.txt", "x");
  tree.file("y.txt", "y");
  tree.folder("folder");
  // Dot and dot-dot hold no invalid character, so they pass the name check and are refused as
  // taken, because both exist in every folder.
  for (const char* name : {"y.txt", "folder", ".", ".."}) {
    const auto renamed = rename_item(path, name);
    ASSERT_FALSE(renamed) << name;
    EXPECT_EQ(renamed.error(), "a file with this name already exists");
  }
  // A plain POSIX rename silently replaces an existing file, so the refusal must come before it.
  EXPECT_EQ(read_text(tree.path("y.txt")), "y");
}

TEST(Rename, renames_in_the_same_folder_and_answers_the_new_path) {
  TempTree tree;
  tree.file("old/inside", "i");
  EXPECT_EQ(rename_item(tree.path("old"), "new name"), json({{"path", tree.path("new name")}}));
  EXPECT_EQ(read_text(tree.path("new name/inside")), "i");
  const auto missing = rename_item(tree.path("absent"), "z");
  ASSERT_FALSE(missing);
  EXPECT_EQ(missing.error(), "No such file or directory (os error 2)");
}

TEST(NewFile, takes_the_first_free_name_and_never_writes_over_a_file) {
  TempTree tree;
  tree.file("Work/New file.txt", "kept");
  // The number goes before the extension: "New file.txt" becomes "New file (2).txt".
  EXPECT_EQ(create_file(tree.path("Work/New file.txt")),
            json({{"path", tree.path("Work/New file (2).txt")}}));
  EXPECT_EQ(read_text(tree.path("Work/New file.txt")), "kept");
  EXPECT_EQ(read_text(tree.path("Work/New file (2).txt")), "");
  // Unlike create_folder, create_file does not make missing parents.
  const auto orphan = create_file(tree.path("Missing/f.txt"));
  ASSERT_FALSE(orphan);
  EXPECT_EQ(orphan.error(), "No such file or directory (os error 2)");
}

TEST(MakeFolder, takes_a_free_name_and_creates_missing_parents) {
  TempTree tree;
  tree.folder("Work/New folder");
  EXPECT_EQ(create_folder(tree.path("Work/New folder")),
            json({{"path", tree.path("Work/New folder (2)")}}));
  EXPECT_EQ(create_folder(tree.path("Missing/Sub/New folder")),
            json({{"path", tree.path("Missing/Sub/New folder")}}));
  EXPECT_TRUE(std::filesystem::is_directory(tree.path("Missing/Sub/New folder")));
  // A regular file in the parent's place cannot be entered or replaced, so the system error is
  // passed on.
  tree.file("blocker");
  const auto blocked = create_folder(tree.path("blocker/inner"));
  ASSERT_FALSE(blocked);
  EXPECT_EQ(blocked.error(), "Not a directory (os error 20)");
}

TEST(ItemChanges, a_path_holding_a_nul_fails_cleanly) {
  TempTree tree;
  tree.file("a");
  // The explicit length keeps the NUL and the b; without it the literal would end at once and add
  // nothing.
  const std::string with_nul = tree.path("a") + std::string("\0b", 2);
  const std::string text = "strings passed to WinAPI cannot contain NULs";
  EXPECT_EQ(rename_item(with_nul, "c").error(), text);
  EXPECT_EQ(rename_item(tree.path("a"), std::string("c\0d", 3)).error(), text);
  EXPECT_EQ(create_file(with_nul).error(), text);
  EXPECT_EQ(create_folder(with_nul).error(), text);
  EXPECT_TRUE(exists_no_follow(tree.path("a")));
  // Cut at their NULs, the two renames would have read as "a" to "c", so a missing c shows that
  // neither path nor name was shortened.
  EXPECT_FALSE(exists_no_follow(tree.path("c")));
}

}  // namespace
