// Opening a file with the default application of its type, through real
// GIO and a real application registered on a desktop of the test's own.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cerrno>

#include "src/file_manager/item_changes.hpp"
#include "temp_tree.hpp"
#include "tests/support/test_desktop.hpp"

namespace {

using kelmo::file_manager::open_item;
using kelmo::file_manager::testing::TempTree;
using kelmo::testing::TestDesktop;
using nlohmann::json;

// The first bytes of their formats: GIO takes an empty file for plain text.
const std::string pdf_start = "%PDF-1.4\n";
const std::string png_start = "\x89PNG\r\n\x1a\n";

class Open : public ::testing::Test {
 protected:
  Open() { desktop_.forget_opens(); }

  const TestDesktop& desktop_ = TestDesktop::get();
  TempTree tree_;
};

TEST_F(Open, starts_the_default_application_with_the_path_and_does_not_wait) {
  const std::string target = tree_.file("My File.pdf", pdf_start);
  EXPECT_EQ(open_item(target), json(nullptr));
  // Nothing of ours is left to reap: the application is not our child.
  errno = 0;
  EXPECT_EQ(waitpid(-1, nullptr, WNOHANG), -1);
  EXPECT_EQ(errno, ECHILD);
  EXPECT_EQ(desktop_.wait_for_open(), (std::vector<std::string>{target}));
}

TEST_F(Open, failures_name_the_file) {
  const std::pair<std::string, std::string> cases[] = {
      {tree_.file("Holiday photo.png", png_start),
       "no application is set to open \"Holiday photo.png\" (image/png)"},
      {tree_.path("missing.pdf"),
       "cannot open \"missing.pdf\": No such file or directory (os error 2)"},
      {tree_.file("notes.txt") + std::string("\0.pdf", 5),
       "strings passed to WinAPI cannot contain NULs"},
  };
  for (const auto& [path, text] : cases) {
    const auto opened = open_item(path);
    ASSERT_FALSE(opened) << path;
    EXPECT_EQ(opened.error(), text);
  }
  EXPECT_FALSE(desktop_.last_open());
}

}  // namespace
