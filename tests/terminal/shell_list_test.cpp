// The shell list: the login shell first, then the system's listed shells
// that are there, one entry per shell, from a shells file of the test's
// own and from this machine's.
#include <gtest/gtest.h>

#include <filesystem>

#include "src/terminal/shell_list.hpp"
#include "tests/support/scoped_variable.hpp"
#include "tests/support/temp_folder.hpp"

namespace {

using namespace kelmo::terminal;
using kelmo::testing::TempFolder;
namespace fs = std::filesystem;

nlohmann::json row(const std::string& id, const std::string& path) {
  return {{"id", id}, {"name", "shell-" + id}, {"path", path}};
}

// Shells laid out under a folder of the test: a merged /usr, where /bin is a
// link to usr/bin, with bash, its restricted form rbash (a link to it) and
// dash.
class ShellTree {
 public:
  ShellTree() {
    fs::create_directories(root() / "usr" / "bin");
    for (const char* name : {"bash", "dash", "zsh"})
      kelmo::testing::write_file(root() / "usr" / "bin" / name, "#!/bin/sh\n");
    fs::create_symlink("bash", root() / "usr" / "bin" / "rbash");
    fs::create_directory_symlink("usr/bin", root() / "bin");
  }
  fs::path root() const { return temp_.path(); }
  std::string at(const std::string& path) const { return (root() / path).string(); }

  // A shells file of the test's own with `text` in it.
  std::string shells_file(const std::string& text) const {
    kelmo::testing::write_file(root() / "shells", text);
    return (root() / "shells").string();
  }

 private:
  TempFolder temp_;
};

TEST(ShellsFile, lists_its_paths_without_comments_blank_lines_or_white_space) {
  ShellTree tree;
  EXPECT_EQ(listed_shells(tree.shells_file("# /etc/shells: valid login shells\n/bin/sh\n\n"
                                           "  /usr/bin/bash \t\n#/bin/csh\n/bin/dash")),
            (std::vector<std::string>{"/bin/sh", "/usr/bin/bash", "/bin/dash"}));
  EXPECT_EQ(listed_shells(tree.at("missing")), std::vector<std::string>{});
}

TEST(ShellList, puts_the_login_shell_first_even_when_the_system_does_not_list_it) {
  ShellTree tree;
  const auto shells = list_shells(tree.at("usr/bin/zsh"), {tree.at("bin/dash"), tree.at("nosh")});
  EXPECT_EQ(
      shells,
      (nlohmann::json{
          {"shells", {row("zsh", tree.at("usr/bin/zsh")), row("dash", tree.at("bin/dash"))}}}));
}

TEST(ShellList, lists_a_shell_once_however_many_paths_lead_to_it) {
  ShellTree tree;
  const auto shells = list_shells(
      tree.at("bin/bash"), {tree.at("bin/sh-missing"), tree.at("bin/bash"), tree.at("usr/bin/bash"),
                            tree.at("bin/rbash"), tree.at("usr/bin/rbash"), tree.at("usr/bin/dash"),
                            tree.at("bin/dash")});
  // rbash is the same file as bash, by another name: a shell of its own.
  EXPECT_EQ(shells,
            (nlohmann::json{{"shells",
                             {row("bash", tree.at("bin/bash")), row("rbash", tree.at("bin/rbash")),
                              row("dash", tree.at("usr/bin/dash"))}}}));
}

TEST(ShellList, keeps_a_login_shell_that_is_not_there) {
  ShellTree tree;
  const auto shells = list_shells(tree.at("usr/bin/fish"), {tree.at("usr/bin/zsh")});
  EXPECT_EQ(
      shells,
      (nlohmann::json{
          {"shells", {row("fish", tree.at("usr/bin/fish")), row("zsh", tree.at("usr/bin/zsh"))}}}));
}

TEST(ShellList, on_this_machine_starts_with_the_login_shell) {
  kelmo::testing::ScopedVariable shell("SHELL", "/bin/sh");
  const nlohmann::json shells = list_shells()["shells"];
  ASSERT_FALSE(shells.empty());
  EXPECT_EQ(shells[0], row("sh", "/bin/sh"));
  for (const auto& entry : shells) {
    EXPECT_TRUE(path_exists(entry["path"])) << entry;
    EXPECT_EQ(entry["name"], "shell-" + entry["id"].get<std::string>());
  }
}

TEST(PathExists, follows_links) {
  TempFolder temp;
  const auto target = temp.path() / "target";
  kelmo::testing::write_file(target, "x");
  fs::create_symlink(target, temp.path() / "good");
  fs::create_symlink(temp.path() / "missing", temp.path() / "dangling");
  EXPECT_TRUE(path_exists((temp.path() / "good").string()));
  EXPECT_FALSE(path_exists((temp.path() / "dangling").string()));
  EXPECT_FALSE(path_exists((temp.path() / "missing").string()));
}

}  // namespace
