#include "src/file_manager/copy_move.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/time.h>

#include <fcntl.h>
#include <sys/statvfs.h>

#include <filesystem>
#include <fstream>
#include <set>

#include "file_faults.hpp"
#include "platform/file_facts.hpp"
#include "platform/posix/pending_file.hpp"
#include "temp_tree.hpp"

namespace {

using kelmo::file_manager::copy_items;
using kelmo::file_manager::free_target_name;
using kelmo::file_manager::move_items;
using kelmo::file_manager::testing::exists_no_follow;
using kelmo::file_manager::testing::FileAccessGate;
using kelmo::file_manager::testing::listing_order;
using kelmo::file_manager::testing::read_text;
using kelmo::file_manager::testing::SmallVolume;
using kelmo::file_manager::testing::TempTree;
using kelmo::file_manager::testing::tree_under;
using nlohmann::json;

const json done_one = json({{"done", 1}});

TEST(FreeTargetName, numbers_the_stem_before_the_extension) {
  TempTree tree;
  struct Case {
    std::string taken;
    std::string free;
  };
  const Case cases[] = {
      {tree.file("report.pdf"), tree.path("report (2).pdf")},
      {tree.file("archive.tar.gz"), tree.path("archive.tar (2).gz")},
      {tree.file(".gitignore"), tree.path(".gitignore (2)")},
      {tree.folder("New folder"), tree.path("New folder (2)")},
  };
  for (const Case& c : cases) EXPECT_EQ(free_target_name(c.taken), c.free);
  EXPECT_EQ(free_target_name(tree.path("free.txt")), tree.path("free.txt"));
  tree.file("x.txt");
  tree.file("x (2).txt");
  EXPECT_EQ(free_target_name(tree.path("x.txt")), tree.path("x (3).txt"));
  tree.link("dangling", tree.path("none"));
  EXPECT_EQ(free_target_name(tree.path("dangling")), tree.path("dangling"));
}

TEST(Copy, into_its_own_folder_takes_the_next_free_name) {
  TempTree tree;
  const std::string source = tree.file("A/x.txt", "content");
  EXPECT_EQ(copy_items({source}, tree.path("A")), done_one);
  EXPECT_EQ(read_text(tree.path("A/x (2).txt")), "content");
  EXPECT_EQ(copy_items({source}, tree.path("A")), done_one);
  EXPECT_EQ(read_text(tree.path("A/x (3).txt")), "content");
}

TEST(Copy, carries_content_permissions_and_last_write_time) {
  TempTree tree;
  const std::string source = tree.file("tool.sh", "#!/bin/sh\n");
  ASSERT_EQ(chmod(source.c_str(), 0751), 0);
  const struct timeval times[2] = {{1500000000, 0}, {1400000000, 500000}};
  ASSERT_EQ(utimes(source.c_str(), times), 0);
  ASSERT_EQ(copy_items({source}, tree.folder("out")), done_one);
  struct stat copy {};
  ASSERT_EQ(stat(tree.path("out/tool.sh").c_str(), &copy), 0);
  EXPECT_EQ(copy.st_mode & 07777, 0751u);
  EXPECT_EQ(copy.st_mtim.tv_sec, 1400000000);
  EXPECT_EQ(copy.st_mtim.tv_nsec, 500000000);
  EXPECT_EQ(read_text(tree.path("out/tool.sh")), "#!/bin/sh\n");
}

// A big file's room is taken before its data arrives: the copy must still
// be exactly its source, fit a volume with little more room than that, and
// hold no more blocks than its content needs.
TEST(Copy, a_big_file_arrives_whole_in_just_its_own_room) {
  TempTree tree;
  const std::string small = tree.folder("small");
  SmallVolume volume(small, "size=4m");
  if (!volume.why_not().empty()) GTEST_SKIP() << volume.why_not();
  std::string content(3 << 20, 'b');
  for (std::size_t i = 0; i < content.size(); i += 4093) content[i] = static_cast<char>(i % 251);
  const std::string source = tree.file("big.bin", content);
  ASSERT_EQ(copy_items({source}, small), done_one);
  EXPECT_EQ(read_text(small + "/big.bin"), content);
  struct stat copy {};
  ASSERT_EQ(stat((small + "/big.bin").c_str(), &copy), 0);
  EXPECT_EQ(copy.st_size, static_cast<off_t>(content.size()));
  EXPECT_LE(copy.st_blocks * 512, static_cast<blkcnt_t>(content.size()));
}
TEST(Copy, refuses_a_folder_into_itself_by_whole_components) {
  TempTree tree;
  const std::string folder = tree.folder("A");
  tree.folder("A/B");
  for (const std::string& dest : {folder, tree.path("A/B"), folder + "/"}) {
    const auto copied = copy_items({folder}, dest);
    ASSERT_FALSE(copied) << dest;
    EXPECT_EQ(copied.error(), "cannot copy a folder into itself");
  }
  EXPECT_EQ(move_items({folder}, tree.path("A/B")).error(), "cannot move a folder into itself");
  EXPECT_EQ(copy_items({folder}, tree.folder("AB")), done_one);
  EXPECT_TRUE(std::filesystem::is_directory(tree.path("AB/A/B")));
}

TEST(Copy, a_bad_source_in_the_middle_stops_the_list) {
  TempTree tree;
  const std::string a = tree.file("a", "1");
  const std::string b = tree.file("b", "2");
  const std::string dest = tree.folder("dest");
  for (const std::string& bad : {std::string("/"), std::string(""), tree.root() + "/.."}) {
    const auto copied = copy_items({a, bad, b}, dest);
    ASSERT_FALSE(copied);
    EXPECT_EQ(copied.error(), "bad source");
  }
  EXPECT_TRUE(exists_no_follow(tree.path("dest/a")));
  EXPECT_FALSE(exists_no_follow(tree.path("dest/b")));
}

TEST(Copy, a_folder_into_a_missing_destination_creates_it_but_a_file_fails) {
  TempTree tree;
  tree.file("tree/inner/leaf", "leaf");
  EXPECT_EQ(copy_items({tree.path("tree")}, tree.path("new/dest")), done_one);
  EXPECT_EQ(read_text(tree.path("new/dest/tree/inner/leaf")), "leaf");
  const auto file = copy_items({tree.path("tree/inner/leaf")}, tree.path("other/missing"));
  ASSERT_FALSE(file);
  EXPECT_EQ(file.error(), "No such file or directory (os error 2)");
}

TEST(Copy, a_link_to_a_folder_becomes_a_real_folder) {
  TempTree tree;
  tree.file("real/x", "x");
  const std::string link = tree.link("alias", tree.path("real"));
  EXPECT_EQ(copy_items({link}, tree.folder("out")), done_one);
  EXPECT_FALSE(std::filesystem::is_symlink(tree.path("out/alias")));
  EXPECT_EQ(read_text(tree.path("out/alias/x")), "x");
}

TEST(Copy, a_link_cycle_ends_with_an_error_not_an_endless_tree) {
  TempTree tree;
  tree.file("loop/file", "f");
  tree.link("loop/sub/back", tree.path("loop"));
  const auto copied = copy_items({tree.path("loop")}, tree.folder("out"));
  ASSERT_FALSE(copied);
  EXPECT_EQ(copied.error(), "cannot copy a folder that leads back into itself through a link");
  EXPECT_FALSE(exists_no_follow(tree.path("out/loop/sub/back/sub")));
}

TEST(Copy, a_destination_reached_through_a_link_is_not_copied_into_itself) {
  TempTree tree;
  tree.file("A/sub/x", "x");
  const std::string inside = tree.link("into-A", tree.path("A/sub"));
  const auto copied = copy_items({tree.path("A")}, inside);
  ASSERT_FALSE(copied);
  EXPECT_EQ(copied.error(), "cannot copy a folder into itself");
}

TEST(Copy, special_files_are_refused) {
  TempTree tree;
  tree.file("with-pipe/a", "a");
  ASSERT_EQ(mkfifo(tree.path("with-pipe/pipe").c_str(), 0600), 0);
  const auto copied = copy_items({tree.path("with-pipe")}, tree.folder("out"));
  ASSERT_FALSE(copied);
  EXPECT_EQ(copied.error(), "cannot copy a device, pipe or socket");
}

class LimitCase : public ::testing::Test {
 protected:
  void SetUp() override {
    dest = tree.folder("full");
    tree.file("full/x.txt", "original");
    for (int n = 2; n <= 9999; ++n) tree.file("full/x (" + std::to_string(n) + ").txt", "original");
    source = tree.file("src/x.txt", "newcomer");
  }
  void expect_untouched() {
    EXPECT_EQ(read_text(tree.path("full/x.txt")), "original");
    EXPECT_EQ(read_text(tree.path("full/x (9999).txt")), "original");
    EXPECT_FALSE(exists_no_follow(tree.path("full/x (10000).txt")));
    EXPECT_EQ(read_text(source), "newcomer");
  }
  TempTree tree;
  std::string dest;
  std::string source;
};

TEST_F(LimitCase, copy_and_move_fail_without_touching_anything) {
  EXPECT_EQ(free_target_name(tree.path("full/x.txt")), tree.path("full/x.txt"));
  EXPECT_EQ(copy_items({source}, dest).error(),
            "no free name: every numbered name up to 9999 is taken");
  expect_untouched();
  EXPECT_EQ(move_items({source}, dest).error(),
            "no free name: every numbered name up to 9999 is taken");
  expect_untouched();
}

TEST(Move, within_one_volume_renames_and_keeps_links_as_links) {
  TempTree tree;
  const std::string source = tree.file("A/x.txt", "x");
  EXPECT_EQ(move_items({source}, tree.path("A")), done_one);
  EXPECT_FALSE(exists_no_follow(source));
  EXPECT_EQ(read_text(tree.path("A/x (2).txt")), "x");
  const std::string link = tree.link("alias", tree.path("A"));
  EXPECT_EQ(move_items({link}, tree.folder("out")), done_one);
  EXPECT_TRUE(std::filesystem::is_symlink(tree.path("out/alias")));
}

TEST(Move, a_failed_copy_leaves_the_source_where_it_was) {
  TempTree tree;
  const std::string source = tree.file("keep/me.txt", "precious");
  const std::string not_a_folder = tree.file("plain-file");
  const auto moved = move_items({tree.path("keep")}, not_a_folder);
  ASSERT_FALSE(moved);
  EXPECT_EQ(moved.error(), "Not a directory (os error 20)");
  EXPECT_EQ(read_text(source), "precious");
}

// Another volume: the rename fails there, so the move copies and trashes.
class AcrossVolumes : public ::testing::Test {
 protected:
  void SetUp() override {
    struct stat shm {
    }, here{};
    if (stat("/dev/shm", &shm) != 0 || stat(tree.root().c_str(), &here) != 0 ||
        shm.st_dev == here.st_dev)
      GTEST_SKIP() << "no second volume at /dev/shm";
    other = "/dev/shm/fm-test-" + std::to_string(getpid());
    std::filesystem::create_directories(other);
  }
  void TearDown() override {
    if (!other.empty()) std::filesystem::remove_all(other);
  }
  TempTree tree;
  std::string other;
};

TEST_F(AcrossVolumes, a_source_with_an_uncopyable_item_is_neither_copied_whole_nor_trashed) {
  std::filesystem::create_directories(other + "/src");
  std::ofstream(other + "/src/a.txt") << "a";
  ASSERT_EQ(mkfifo((other + "/src/pipe").c_str(), 0600), 0);
  const auto moved = move_items({other + "/src"}, tree.folder("dest"));
  ASSERT_FALSE(moved);
  EXPECT_EQ(read_text(other + "/src/a.txt"), "a");
  EXPECT_TRUE(exists_no_follow(other + "/src/pipe"));
}

TEST_F(AcrossVolumes, a_moved_file_is_copied_and_its_source_leaves_unless_the_trash_refuses) {
  const std::string source = other + "/file.txt";
  std::ofstream(source) << "data";
  const auto moved = move_items({source}, tree.folder("dest"));
  EXPECT_EQ(read_text(tree.path("dest/file.txt")), "data");
  if (moved) {
    EXPECT_EQ(*moved, done_one);
    EXPECT_FALSE(exists_no_follow(source));
  } else {
    // The volume has no trash of its own: the full copy stays and so does the source.
    EXPECT_EQ(moved.error().rfind("Error during a `trash` operation: ", 0), 0u) << moved.error();
    EXPECT_EQ(read_text(source), "data");
  }
}

TEST(CopyFaults, a_full_volume_leaves_no_partial_file_and_keeps_what_was_whole) {
  TempTree tree;
  const std::string small = tree.folder("small");
  SmallVolume volume(small, "size=1m");
  if (!volume.why_not().empty()) GTEST_SKIP() << volume.why_not();
  tree.file("first/a.txt", "whole");
  tree.file("first/sub/b.txt", "also whole");
  tree.file("second/big.bin", std::string(3 << 20, 'x'));
  const auto copied = copy_items({tree.path("first"), tree.path("second")}, small);
  ASSERT_FALSE(copied);
  EXPECT_EQ(copied.error(), "No space left on device (os error 28)");
  // The first source stays whole; of the second, only its folder: the
  // file being written never took its name, and its space is free again.
  EXPECT_EQ(tree_under(small), (std::set<std::string>{"first", "first/a.txt", "first/sub",
                                                      "first/sub/b.txt", "second"}));
  EXPECT_EQ(read_text(tree.path("small/first/sub/b.txt")), "also whole");
  struct statvfs space {};
  ASSERT_EQ(statvfs(small.c_str(), &space), 0);
  EXPECT_GT(space.f_bfree * space.f_bsize, 900u * 1024);
}

TEST(CopyFaults, a_read_error_leaves_no_file_under_its_name) {
  TempTree tree;
  tree.file("src/ok.txt", "fine");
  const std::string source = tree.file("src/sub/data.bin", std::string(256 * 1024, 'd'));
  const std::string dest = tree.folder("dest");
  FileAccessGate gate(source, /*reads_allowed=*/0);
  if (!gate.why_not().empty()) GTEST_SKIP() << gate.why_not();
  const auto copied = copy_items({tree.path("src")}, dest);
  ASSERT_FALSE(copied);
  EXPECT_EQ(copied.error(), "Operation not permitted (os error 1)");
  EXPECT_GE(gate.refused(), 1);
  const std::set<std::string> left = tree_under(dest);
  EXPECT_TRUE(left.contains("src/sub"));
  EXPECT_FALSE(left.contains("src/sub/data.bin"));
  // Nothing else under another name either: at most the whole file before it.
  for (const std::string& name : left)
    EXPECT_TRUE(name == "src" || name == "src/sub" || name == "src/ok.txt") << name;
}

TEST(CopyFaults, a_name_taken_during_the_copy_is_never_overwritten) {
  TempTree tree;
  const std::string source = tree.file("src/x.txt", "mine");
  const std::string dest = tree.folder("dest");
  // Something else makes the name after it was found free, while the copy runs.
  FileAccessGate gate(source, /*reads_allowed=*/1000,
                      [&] { std::ofstream(tree.path("dest/x.txt")) << "theirs"; });
  if (!gate.why_not().empty()) GTEST_SKIP() << gate.why_not();
  const auto copied = copy_items({source}, dest);
  ASSERT_FALSE(copied);
  EXPECT_EQ(copied.error(), "File exists (os error 17)");
  EXPECT_EQ(read_text(tree.path("dest/x.txt")), "theirs");
  EXPECT_EQ(tree_under(dest), std::set<std::string>{"x.txt"});
}

TEST(CopyFaults, with_files_written_ahead_a_failure_leaves_exactly_what_came_before_it) {
  TempTree tree;
  for (int i = 0; i < 300; ++i) tree.file("src/f" + std::to_string(i), "data " + std::to_string(i));
  const std::vector<std::string> listed = listing_order(tree.path("src"));
  ASSERT_EQ(listed.size(), 300u);
  FileAccessGate gate(tree.path("src/" + listed[150]), /*reads_allowed=*/0);
  if (!gate.why_not().empty()) GTEST_SKIP() << gate.why_not();
  const auto copied = copy_items({tree.path("src")}, tree.folder("dest"));
  ASSERT_FALSE(copied);
  EXPECT_EQ(copied.error(), "Operation not permitted (os error 1)");
  std::set<std::string> before{"src"};
  for (int i = 0; i < 150; ++i) before.insert("src/" + listed[i]);
  EXPECT_EQ(tree_under(tree.path("dest")), before);
  EXPECT_EQ(read_text(tree.path("dest/src/" + listed[149])),
            read_text(tree.path("src/" + listed[149])));
}

TEST(PendingFile, takes_its_name_only_when_published_and_never_replaces) {
  using platform::posix::PendingFile;
  using platform::posix::PendingForm;
  for (const PendingForm form : {PendingForm::unnamed, PendingForm::hidden_name}) {
    TempTree tree;
    const int folder = ::open(tree.root().c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    ASSERT_GE(folder, 0);
    const auto write_all = [](const PendingFile& file, const std::string& text) {
      ASSERT_EQ(::write(file.fd(), text.data(), text.size()), static_cast<ssize_t>(text.size()));
    };
    auto first = PendingFile::start(folder, "n.txt", form);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->form(), form);
    write_all(*first, "abc");
    const auto waiting = tree_under(tree.root());
    if (form == PendingForm::unnamed) {
      EXPECT_TRUE(waiting.empty());
    } else {
      ASSERT_EQ(waiting.size(), 1u);
      EXPECT_TRUE(waiting.begin()->starts_with(platform::posix::hidden_name_prefix));
    }
    EXPECT_EQ(first->publish(), 0);
    EXPECT_EQ(tree_under(tree.root()), std::set<std::string>{"n.txt"});

    auto second = PendingFile::start(folder, "n.txt", form);
    ASSERT_TRUE(second);
    write_all(*second, "replacement");
    EXPECT_EQ(second->publish(), EEXIST);
    {
      auto dropped = PendingFile::start(folder, "never.txt", form);
      ASSERT_TRUE(dropped);
      write_all(*dropped, "lost");
    }
    EXPECT_EQ(tree_under(tree.root()), std::set<std::string>{"n.txt"});
    EXPECT_EQ(read_text(tree.path("n.txt")), "abc");
    ::close(folder);
  }
}

TEST(CopyMove, nul_in_a_path_fails_cleanly_and_an_empty_list_does_nothing) {
  TempTree tree;
  const std::string dest = tree.folder("dest");
  const auto copied = copy_items({tree.root() + std::string("/\0a", 3)}, dest);
  ASSERT_FALSE(copied);
  EXPECT_EQ(copied.error(), "strings passed to WinAPI cannot contain NULs");
  EXPECT_EQ(copy_items({}, dest), json({{"done", 0}}));
  EXPECT_EQ(move_items({}, dest), json({{"done", 0}}));
}

}  // namespace
