// File changes meeting real faults: a volume that fills up, a read-only
// mount, immutable items, items without permission, a source that vanishes
// during the copy, devices, pipes and sockets, and link cycles. Each change
// ends with its error text, leaves its source as it was and leaves no
// partial or empty file under a final name; a move never sends to the trash
// a source whose copy failed.
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "file_faults.hpp"
#include "src/file_manager/copy_move.hpp"
#include "src/file_manager/item_changes.hpp"
#include "temp_tree.hpp"

namespace {

using kelmo::file_manager::copy_items;
using kelmo::file_manager::create_file;
using kelmo::file_manager::create_folder;
using kelmo::file_manager::link_cycle_text;
using kelmo::file_manager::move_items;
using kelmo::file_manager::rename_item;
using kelmo::file_manager::Result;
using kelmo::file_manager::trash_failure_prefix;
using kelmo::file_manager::trash_items;
using kelmo::file_manager::testing::contents_under;
using kelmo::file_manager::testing::exists_no_follow;
using kelmo::file_manager::testing::failure_of;
using kelmo::file_manager::testing::FileAccessGate;
using kelmo::file_manager::testing::FolderView;
using kelmo::file_manager::testing::ImmutableMark;
using kelmo::file_manager::testing::listing_order;
using kelmo::file_manager::testing::OpenWatch;
using kelmo::file_manager::testing::PermissionsHold;
using kelmo::file_manager::testing::read_text;
using kelmo::file_manager::testing::SmallVolume;
using kelmo::file_manager::testing::TempTree;
using kelmo::file_manager::testing::tree_under;
using kelmo::testing::write_file;
using nlohmann::json;

// These texts are compared whole, number included. The numbers are Linux's own: 28 is ENOSPC, 30
// EROFS, 1 EPERM, 13 EACCES, 2 ENOENT and 40 ELOOP.
const std::string no_space = "No space left on device (os error 28)";
const std::string read_only = "Read-only file system (os error 30)";
const std::string not_permitted = "Operation not permitted (os error 1)";
const std::string denied = "Permission denied (os error 13)";
const std::string vanished = "No such file or directory (os error 2)";
const std::string too_many_links = "Too many levels of symbolic links (os error 40)";
// No error number here: the refusal comes from the copying code's own check, not from a failed
// system call.
const std::string special = "cannot copy a device, pipe or socket";

// A source tree of a few small files at `name`.
std::string make_source(const TempTree& tree, const std::string& name = "src") {
  // The deepest file, src/sub/deep/c.txt, has three slashes in its relative name. The link cycle
  // tests use that 3 as the limit for how deep a copy may go, so a deeper source needs a higher
  // limit there.
  tree.file(name + "/a.txt", "alpha");
  tree.file(name + "/sub/b.txt", "beta");
  tree.file(name + "/sub/deep/c.txt", "gamma");
  return tree.path(name);
}

// What a failed copy may leave at `copy`: nothing, or folders and whole
// files of `original` (a file or a folder), never a part or an empty file.
void expect_whole_or_absent(const std::string& copy, const std::string& original) {
  // Looks without following links, so a dangling link left at the copy's place counts as something
  // left behind.
  if (!exists_no_follow(copy)) return;
  if (!std::filesystem::is_directory(original)) {
    EXPECT_EQ(read_text(copy), read_text(original)) << copy;
    return;
  }
  // Compares from the copy's side only: a name absent from the copy is fine, while an extra name
  // or a different content fails. A file cut off halfway shows up as a different content.
  const auto source = contents_under(original);
  for (const auto& [name, content] : contents_under(copy)) {
    const auto counterpart = source.find(name);
    if (counterpart == source.end())
      ADD_FAILURE() << copy << "/" << name << " is nothing of the source";
    else
      EXPECT_EQ(content, counterpart->second) << copy << "/" << name;
  }
}

// One change of the file system and the error it must end with: the whole
// text, or its start (the trash adds its library's description).
struct FailingChange {
  // Names the change in failure messages.
  std::string what;
  // Held back as a function, so the change happens when the list is walked, with the caller's
  // fault in force. The lambdas capture the test's locals by reference, so a list must not outlive
  // the test that wrote it.
  std::function<Result<json>()> run;
  std::string error;
  enum class Match { whole, start } match = Match::whole;
};

// Runs the changes in order on the same tree, so whatever one leaves behind is there for the next.
// A change that succeeds by mistake is reported with its answer, and the rest still run.
void expect_each_fails(const std::vector<FailingChange>& changes) {
  for (const FailingChange& change : changes) {
    const auto result = change.run();
    if (result) {
      ADD_FAILURE() << change.what << " answered " << result->dump();
      continue;
    }
    if (change.match == FailingChange::Match::whole)
      EXPECT_EQ(result.error(), change.error) << change.what;
    else
      EXPECT_EQ(result.error().rfind(change.error, 0), 0u) << change.what << ": " << result.error();
  }
}

// Also serves moves whose copy succeeds: their last step sends the source to the trash, so a
// failure there starts with the same prefix.
FailingChange trash_fails(const std::string& what, const std::function<Result<json>()>& run) {
  return {what, run, std::string(trash_failure_prefix), FailingChange::Match::start};
}

// Skips the test, saying why, when the machine cannot make the fault (a
// macro: the skip must return from the test itself).
#define SKIP_UNLESS_READY(fault) \
  if (!(fault).why_not().empty()) GTEST_SKIP() << (fault).why_not()

TEST(FullVolume, a_move_onto_it_fails_mid_file_and_leaves_its_source) {
  TempTree tree;
  const std::string full = tree.folder("full");
  // Being a volume of its own, it puts source and destination on different file systems. A rename
  // cannot cross that line, so the move has to copy and then remove.
  SmallVolume volume(full, "size=1m");
  SKIP_UNLESS_READY(volume);
  const std::string source = make_source(tree);
  // 3 << 20 is 3145728 bytes, three times what the 1 MiB volume holds, so the space runs out while
  // this file is being written.
  tree.file("src/sub/big.bin", std::string(3 << 20, 'x'));
  const auto before = contents_under(source);
  // The error must come from the copy. Had the move gone on to remove the source, the comparison
  // with `before` would fail.
  const auto moved = move_items({source}, full);
  ASSERT_FALSE(moved);
  EXPECT_EQ(moved.error(), no_space);
  EXPECT_EQ(contents_under(source), before);
  expect_whole_or_absent(full + "/src", source);
}

TEST(FullVolume, new_items_copies_and_the_trash_fail_when_no_inode_is_left) {
  TempTree tree;
  const std::string full = tree.folder("full");
  // The inodes run out long before the 4 MiB do, so creating an item is what fails here, not
  // writing to one.
  SmallVolume volume(full, "size=4m,nr_inodes=16");
  SKIP_UNLESS_READY(volume);
  const std::string kept = full + "/kept.txt";
  write_file(kept, "kept");
  // Each empty filler uses up one inode and no data space. The bound of 100 ends the test if the
  // volume's limit does not take effect.
  for (int n = 0;; ++n) {
    ASSERT_LT(n, 100) << "the volume does not fill up";
    const std::string filler = full + "/filler" + std::to_string(n);
    // O_EXCL makes sure that each round creates a new file and never reopens an old one.
    const int fd = ::open(filler.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) {
      // Linux reports missing inodes with the same error as missing space, hence `no_space` for
      // the changes below.
      ASSERT_EQ(errno, ENOSPC);
      break;
    }
    ::close(fd);
  }
  const std::string outside = tree.file("outside.txt", "outside");
  // Taken after the filling, so the fillers belong to the expected state.
  const auto before = contents_under(full);
  expect_each_fails({
      {"a new file", [&] { return create_file(full + "/New file.txt"); }, no_space},
      {"a new folder", [&] { return create_folder(full + "/New folder"); }, no_space},
      {"a copy into it", [&] { return copy_items({outside}, full); }, no_space},
      {"a move into it", [&] { return move_items({outside}, full); }, no_space},
      trash_fails("the trash of an item on it", [&] { return trash_items({kept}); }),
  });
  // Equal contents mean that no failed change left a file on the volume, and that the item refused
  // by the trash is still in place.
  EXPECT_EQ(contents_under(full), before);
  EXPECT_EQ(read_text(outside), "outside");
}

TEST(ReadOnlyMount, every_change_inside_fails_and_a_move_out_keeps_its_source) {
  TempTree tree;
  const std::string data = tree.folder("data");
  // Filled through `data` before the view is mounted, since nothing can be created through the
  // view afterwards.
  tree.file("data/a.txt", "alpha");
  tree.folder("data/inner");
  const std::string view = tree.folder("view");
  // Only the view is read-only. `data` shows the same files and stays writable, so a refusal below
  // is due to the path used and not to the files' own permissions.
  FolderView mount(data, view, FolderView::Access::read_only);
  SKIP_UNLESS_READY(mount);
  const std::string source = make_source(tree);
  const std::string outside = tree.file("outside.txt", "outside");
  const std::string out = tree.folder("out");
  const auto before = contents_under(data);
  // The copy and the move into the view take their sources from outside it, so the destination
  // alone causes the refusal.
  expect_each_fails({
      {"a copy into it", [&] { return copy_items({source}, view); }, read_only},
      {"a move into it", [&] { return move_items({outside}, view); }, read_only},
      {"a rename in it", [&] { return rename_item(view + "/a.txt", "b.txt"); }, read_only},
      {"a new file", [&] { return create_file(view + "/New file.txt"); }, read_only},
      {"a new folder", [&] { return create_folder(view + "/New folder"); }, read_only},
      trash_fails("the trash of an item", [&] { return trash_items({view + "/a.txt"}); }),
      // The copy is whole; the source cannot go, so it stays too.
      trash_fails("a move out of it", [&] { return move_items({view + "/a.txt"}, out); }),
  });
  EXPECT_EQ(contents_under(data), before);
  EXPECT_EQ(contents_under(view), before);
  EXPECT_EQ(read_text(outside), "outside");
  // A finished copy is not taken back when the source cannot be removed: after the failed move the
  // file is in both places.
  EXPECT_EQ(contents_under(out), (std::map<std::string, std::string>{{"a.txt", "alpha"}}));
}

TEST(Immutable, items_neither_change_nor_go_and_a_folder_takes_nothing_new) {
  TempTree tree;
  // On a volume of the test's own, so that no mark can outlive the test.
  const std::string volume_folder = tree.folder("volume");
  // Declared before the marks, so it is unmounted only after they have been lifted.
  SmallVolume volume(volume_folder, "size=8m");
  SKIP_UNLESS_READY(volume);
  const std::string locked = volume_folder + "/locked";
  std::filesystem::create_directories(locked);
  write_file(locked + "/keep.txt", "keep");
  const std::string fixed = volume_folder + "/fixed.txt";
  write_file(fixed, "fixed");
  const std::string out = volume_folder + "/out";
  std::filesystem::create_directories(out);
  const std::string source = make_source(tree);
  const std::string outside = tree.file("outside.txt", "outside");
  {
    ImmutableMark locked_mark(locked);
    // Setting the mark can fail for want of rights or because the file system does not support it,
    // and the test then skips. A mark already set is lifted by its destructor on the way out.
    SKIP_UNLESS_READY(locked_mark);
    ImmutableMark fixed_mark(fixed);
    SKIP_UNLESS_READY(fixed_mark);
    // Immutability holds even for root and gives "Operation not permitted" (EPERM), unlike missing
    // permission bits, which give "Permission denied" (EACCES).
    expect_each_fails({
        {"a copy into the folder", [&] { return copy_items({source}, locked); }, not_permitted},
        {"a move into the folder", [&] { return move_items({outside}, locked); }, not_permitted},
        {"a rename in the folder", [&] { return rename_item(locked + "/keep.txt", "k.txt"); },
         not_permitted},
        {"a rename of the file", [&] { return rename_item(fixed, "f.txt"); }, not_permitted},
        {"a new file", [&] { return create_file(locked + "/New file.txt"); }, not_permitted},
        {"a new folder", [&] { return create_folder(locked + "/New folder"); }, not_permitted},
        trash_fails("the trash of the file", [&] { return trash_items({fixed}); }),
        trash_fails("the trash of the folder", [&] { return trash_items({locked}); }),
        // Its rename refused, the move copies the file whole; it cannot go, so it stays.
        trash_fails("a move of the file", [&] { return move_items({fixed}, out); }),
    });
  }
  // The marks are gone by now, so what is compared here is what the refused changes left behind.
  EXPECT_EQ(contents_under(locked), (std::map<std::string, std::string>{{"keep.txt", "keep"}}));
  EXPECT_EQ(read_text(fixed), "fixed");
  EXPECT_EQ(contents_under(out), (std::map<std::string, std::string>{{"fixed.txt", "fixed"}}));
  EXPECT_EQ(read_text(outside), "outside");
}

// Sets an item's permission bits until the end of the scope.
class ModeFor {
 public:
  // Remembers the old bits before it changes them. `stat` and `chmod` both follow links, so for a
  // link the target's mode would be changed and restored.
  ModeFor(std::string path, mode_t mode) : path_(std::move(path)) {
    struct stat info {};
    EXPECT_EQ(::stat(path_.c_str(), &info), 0) << path_;
    // The mask keeps the permission, set-id and sticky bits and drops the file type, which `chmod`
    // does not take.
    saved_ = info.st_mode & 07777;
    EXPECT_EQ(::chmod(path_.c_str(), mode), 0) << path_;
  }
  // Without this, an ordinary user could neither read the tree afterwards for the comparison nor
  // list the closed folder to delete it.
  ~ModeFor() { ::chmod(path_.c_str(), saved_); }
  ModeFor(const ModeFor&) = delete;
  ModeFor& operator=(const ModeFor&) = delete;

 private:
  std::string path_;
  mode_t saved_ = 0;
};

TEST(WithoutPermission, unreadable_sources_and_unwritable_folders_fail_every_change) {
  TempTree tree;
  const std::string source = make_source(tree);
  const std::string secret = tree.file("src/sub/secret.txt", "secret");
  const std::string closed = make_source(tree, "closed");
  const std::string shut = tree.file("shut/x.txt", "x");
  const std::string dest = tree.folder("dest");
  // Read while every item is still accessible. Under the modes set below an ordinary user could
  // not read the secret file.
  const auto before = contents_under(tree.root());
  {
    // No bits at all: the file can be seen in its folder but not opened.
    ModeFor unreadable(secret, 0000);
    // 0300 allows entering the folder and adding to it, but not listing it, so a copy cannot learn
    // what is inside.
    ModeFor unlisted(tree.path("closed/sub"), 0300);
    // 0555 allows listing and reading but no change of entries, so nothing can be created, renamed
    // or removed in this folder, while x.txt itself can still be read.
    ModeFor unwritable(tree.path("shut"), 0555);
    // Root would pass over all three modes, so its overriding powers are dropped for this block.
    // Being declared last, this is undone first, and the modes are restored with full powers
    // again.
    PermissionsHold hold;
    SKIP_UNLESS_READY(hold);
    expect_each_fails({
        {"a copy of a tree with an unreadable file", [&] { return copy_items({source}, dest); },
         denied},
        {"a copy of the unreadable file", [&] { return copy_items({secret}, dest); }, denied},
        {"a copy of a tree with an unreadable folder", [&] { return copy_items({closed}, dest); },
         denied},
        {"a copy into an unwritable folder",
         [&] { return copy_items({tree.path("src/a.txt")}, tree.path("shut")); }, denied},
        {"a rename there", [&] { return rename_item(shut, "y.txt"); }, denied},
        {"a new file there", [&] { return create_file(tree.path("shut/New file.txt")); }, denied},
        {"a new folder there", [&] { return create_folder(tree.path("shut/New folder")); }, denied},
        trash_fails("the trash of an item there", [&] { return trash_items({shut}); }),
        // Its rename refused, the move copies the file whole; it cannot go, so it stays.
        trash_fails("a move out of there", [&] { return move_items({shut}, dest); }),
    });
  }
  // How much of each tree was copied before the refusal depends on the order in which its folders
  // are listed, so only wholeness is checked.
  expect_whole_or_absent(tree.path("dest/src"), source);
  expect_whole_or_absent(tree.path("dest/closed"), closed);
  // The secret file was also copied on its own. It could not be read, so not even an empty file
  // may stand under its name.
  EXPECT_FALSE(exists_no_follow(tree.path("dest/secret.txt")));
  EXPECT_EQ(read_text(tree.path("dest/x.txt")), "x");
  // Everything that was there before still is, as it was.
  auto now = contents_under(tree.root());
  // `dest` has gained files, so the comparison goes through the earlier names only and not through
  // both maps whole.
  for (const auto& [name, content] : before) EXPECT_EQ(now[name], content) << name;
}

// A fault that makes a tree impossible to copy whole, and the error it ends with.
struct UncopyableTree {
  std::string what;
  // Options for the tmpfs that receives the move. The faults other than the full volume get 8 MiB,
  // so that space cannot be what stops them.
  std::string volume_options;
  std::function<void(const TempTree&)> spoil;  // spoils the tree made by make_source
  std::string error;
};

TEST(MoveAcrossVolumes, a_source_whose_copy_fails_is_never_sent_to_the_trash) {
  // Each fault sits below src/sub, inside the tree, so the move accepts the source and meets the
  // fault only while copying.
  const UncopyableTree faults[] = {
      {"a full volume", "size=1m",
       [](const TempTree& tree) { tree.file("src/sub/big.bin", std::string(3 << 20, 'x')); },
       no_space},
      {"an unreadable file", "size=8m",
       [](const TempTree& tree) { ::chmod(tree.file("src/sub/secret.txt", "s").c_str(), 0); },
       denied},
      {"an unreadable folder", "size=8m",
       [](const TempTree& tree) { ::chmod(tree.path("src/sub/deep").c_str(), 0300); }, denied},
      {"a pipe", "size=8m",
       [](const TempTree& tree) { ::mkfifo(tree.path("src/sub/pipe").c_str(), 0600); }, special},
      {"a link cycle", "size=8m",
       [](const TempTree& tree) { tree.link("src/sub/deep/up", "../.."); },
       std::string(link_cycle_text)},
  };
  for (const UncopyableTree& fault : faults) {
    SCOPED_TRACE(fault.what);
    TempTree tree;
    const std::string other = tree.folder("other");
    // The mount makes "other" a separate file system, without which the move would be a plain
    // rename and would never meet the fault.
    SmallVolume volume(other, fault.volume_options);
    SKIP_UNLESS_READY(volume);
    const std::string source = make_source(tree);
    // Has to follow `make_source`, because one fault changes the mode of a folder that it creates.
    fault.spoil(tree);
    // Declared outside the block so that the result outlives `hold`. The checks below then run
    // with the usual powers.
    Result<json> moved;
    {
      PermissionsHold hold;
      SKIP_UNLESS_READY(hold);
      moved = move_items({source}, other);
    }
    ASSERT_FALSE(moved);
    EXPECT_EQ(moved.error(), fault.error);
    ::chmod(tree.path("src/sub/deep").c_str(), 0755);
    // All three files are still at their old paths. Removing the source is the move's last step
    // and must not be reached when any part of the copy failed.
    EXPECT_EQ(read_text(tree.path("src/a.txt")), "alpha");
    EXPECT_EQ(read_text(tree.path("src/sub/b.txt")), "beta");
    EXPECT_EQ(read_text(tree.path("src/sub/deep/c.txt")), "gamma");
  }
}

TEST(VanishingSource, a_folder_gone_before_its_turn_ends_the_copy_and_the_move) {
  // A copy and a move across volumes read the source in the same way, so both must stop at the
  // same point with the same error.
  for (const bool move : {false, true}) {
    SCOPED_TRACE(move ? "move" : "copy");
    TempTree tree;
    // Enough of each that some file is listed before some folder.
    for (int i = 0; i < 12; ++i) {
      tree.file("src/f" + std::to_string(i), "file " + std::to_string(i));
      tree.file("src/d" + std::to_string(i) + "/inner", "inner " + std::to_string(i));
    }
    const std::string source = tree.path("src");
    // The file system decides this order and it need not be sorted. The test works out the trigger
    // and the expected result from it, so the copy has to go through the folder in the same order.
    const std::vector<std::string> listed = listing_order(source);
    // The first file with a folder after it: opening it removes every folder after it.
    std::size_t trigger = 0;
    // By the names given above, a listed name starting with "d" is a folder and one starting with
    // "f" is a file.
    const auto is_folder = [&](std::size_t i) { return listed[i].starts_with("d"); };
    // Passes over folders and over files with no folder after them. With the listing d3, f1, f2,
    // d0, f5, d7 it stops at index 1, f1. `gone` then becomes 3, d0, and opening f1 removes d0 and
    // d7.
    while (trigger < listed.size() &&
           (is_folder(trigger) ||
            std::none_of(listed.begin() + trigger, listed.end(),
                         [](const std::string& name) { return name.starts_with("d"); })))
      ++trigger;
    ASSERT_LT(trigger, listed.size()) << "every folder is listed before every file";
    // The search below needs no bound, because the trigger was chosen to have a folder somewhere
    // after it.
    std::size_t gone = trigger + 1;
    while (!is_folder(gone)) ++gone;
    const std::string dest = tree.folder("dest");
    // Only the move needs a second volume, since it would otherwise just rename the folder. If the
    // mount fails, the copy runs into the plain folder instead.
    SmallVolume volume(dest, "size=8m");
    if (move) SKIP_UNLESS_READY(volume);
    // The callback runs on the gate's thread while the opening is held back, so the folders are
    // gone before the copy gets past this file. It must not open the gated file itself, as that
    // opening would wait for the same thread. Later openings run it again, which does no harm: the
    // folders are already gone. A limit of 1000 reads is far more than these tiny files need, so
    // no read is refused.
    FileAccessGate gate(source + "/" + listed[trigger], /*reads_allowed=*/1000, [&] {
      for (std::size_t i = trigger + 1; i < listed.size(); ++i)
        if (is_folder(i)) std::filesystem::remove_all(source + "/" + listed[i]);
    });
    SKIP_UNLESS_READY(gate);
    const auto changed = move ? move_items({source}, dest) : copy_items({source}, dest);
    ASSERT_FALSE(changed);
    EXPECT_EQ(changed.error(), vanished);
    // Before the gone folder, everything whole; after it, nothing.
    std::set<std::string> expected{"src"};
    // In the example above this expects d3 with its inner file, f1 and f2. The vanished d0 and
    // everything listed after it are left out.
    for (std::size_t i = 0; i < gone; ++i) {
      expected.insert("src/" + listed[i]);
      if (is_folder(i)) expected.insert("src/" + listed[i] + "/inner");
    }
    // An exact match, so the vanished folder may not appear in the copy even as an empty folder.
    EXPECT_EQ(tree_under(dest), expected);
    expect_whole_or_absent(dest + "/src", source);
    // The source, less what vanished, is all there.
    for (std::size_t i = 0; i < listed.size(); ++i)
      EXPECT_EQ(exists_no_follow(source + "/" + listed[i]), i <= trigger || !is_folder(i))
          << listed[i];
  }
}

// An item of `tree` that no copy may open, and the item to watch for openings.
using SpecialMaker = std::function<std::string(const TempTree& tree, const std::string& path)>;

// `make` puts an item at src/special and returns the path to watch, or an empty string if it could
// not be made. The watched path differs from src/special when that is a link.
void expect_refused_and_never_opened(const SpecialMaker& make) {
  TempTree tree;
  tree.file("src/a.txt", "alpha");
  const std::string watched = make(tree, tree.path("src/special"));
  // The reason comes from `errno`, so a maker should return right after the call that failed. The
  // skip only leaves this helper, which is enough because the tests do nothing after calling it.
  if (watched.empty()) GTEST_SKIP() << failure_of("cannot make the special item");
  // Set up before any copying, so its count covers both changes below.
  OpenWatch watch(watched);
  SKIP_UNLESS_READY(watch);
  const std::string dest = tree.folder("dest");
  // The item is met once inside a tree and once as the named source, since each way in has to
  // refuse it.
  expect_each_fails({
      {"a copy of the tree", [&] { return copy_items({tree.path("src")}, dest); }, special},
      {"a copy of the item", [&] { return copy_items({tree.path("src/special")}, dest); }, special},
  });
  // The error text alone would not show this. Opening a pipe to read can wait forever for a
  // writer, and opening a device can set something off, so the kind has to be found out without
  // opening the item.
  EXPECT_EQ(watch.openings(), 0);
  EXPECT_FALSE(exists_no_follow(dest + "/src/special"));
  EXPECT_FALSE(exists_no_follow(dest + "/special"));
  // The ordinary neighbour may have been copied before the special item was reached, depending on
  // the listing order, but then it must be whole.
  expect_whole_or_absent(dest + "/src/a.txt", tree.path("src/a.txt"));
}

std::string make_pipe(const TempTree&, const std::string& path) {
  return ::mkfifo(path.c_str(), 0600) == 0 ? path : "";
}

TEST(SpecialFiles, a_pipe_is_refused_without_being_opened) {
  expect_refused_and_never_opened(make_pipe);
}

TEST(SpecialFiles, a_link_to_a_pipe_is_refused_without_the_pipe_being_opened) {
  // The pipe lies outside src and only the link is inside, so the copy reaches it by following the
  // link. The pipe's path is returned because that is the item that must stay unopened.
  expect_refused_and_never_opened([](const TempTree& tree, const std::string& path) {
    const std::string pipe = make_pipe(tree, tree.path("pipe"));
    if (!pipe.empty()) std::filesystem::create_symlink(pipe, path);
    return pipe;
  });
}

TEST(SpecialFiles, a_socket_is_refused) {
  expect_refused_and_never_opened([](const TempTree&, const std::string& path) -> std::string {
    // Zeroed, so the path copied in below, which is shorter than the field, stays terminated.
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // A socket address has little room for its path. With a temporary folder whose path is too
    // long, the test skips instead of binding a name that was cut short.
    if (path.size() >= sizeof address.sun_path) return "";
    path.copy(address.sun_path, path.size());
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    // Binding creates the socket's file, and that file stays after the descriptor is closed. If no
    // socket could be made, `fd` is -1 and binding fails too.
    const bool bound = ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    ::close(fd);
    return bound ? path : "";
  });
}

TEST(SpecialFiles, a_device_is_refused_without_being_opened) {
  // The null device's numbers: opening it, were it to happen, does no harm.
  expect_refused_and_never_opened([](const TempTree&, const std::string& path) {
    // Making a device node takes root's powers, so for other users this returns an empty string
    // and the test skips.
    return ::mknod(path.c_str(), S_IFCHR | 0600, makedev(1, 3)) == 0 ? path : "";
  });
}

TEST(LinkCycles, every_cycle_ends_the_copy_with_its_error) {
  struct Cycle {
    std::string what;
    std::function<void(const TempTree&)> make;
    std::string error;
  };
  // There are two kinds. A link that never reaches an item is refused by the kernel with its own
  // error. A link that leads back to a folder on the way down resolves normally, so the copying
  // code has to notice it. From src/sub/deep, "../.." is src itself.
  const Cycle cycles[] = {
      {"a link to itself", [](const TempTree& tree) { tree.link("src/sub/self", "self"); },
       too_many_links},
      {"two links to each other",
       [](const TempTree& tree) {
         // Each link leads only to the other, so neither ever resolves. The first one dangles
         // until the second is made.
         tree.link("src/sub/ping", "pong");
         tree.link("src/sub/pong", "ping");
       },
       too_many_links},
      {"a link to the copied folder",
       [](const TempTree& tree) { tree.link("src/sub/deep/top", "../.."); },
       std::string(link_cycle_text)},
      {"a link to its own folder",
       [](const TempTree& tree) { tree.link("src/sub/deep/here", "."); },
       std::string(link_cycle_text)},
  };
  for (const Cycle& cycle : cycles) {
    SCOPED_TRACE(cycle.what);
    TempTree tree;
    const std::string source = make_source(tree);
    cycle.make(tree);
    // Taken after the cycle is in place, so the links belong to the state that must not change.
    const auto before = contents_under(source);
    const std::string dest = tree.folder("dest");
    const auto copied = copy_items({source}, dest);
    ASSERT_FALSE(copied);
    EXPECT_EQ(copied.error(), cycle.error);
    EXPECT_EQ(contents_under(source), before);
    // The copy went no deeper than the source itself.
    for (const std::string& name : tree_under(dest))
      EXPECT_LE(std::count(name.begin(), name.end(), '/'), 3) << name;
  }
}

TEST(LinkCycles, a_folder_mounted_inside_itself_ends_the_copy) {
  TempTree tree;
  const std::string source = make_source(tree);
  const std::string inside = tree.folder("src/sub/again");
  // Makes src/sub/again the same folder as src without any symbolic link, so a check that only
  // looks at links would miss this cycle. The bind mount does not include itself, so an undetected
  // cycle would not run forever but would copy one round too many.
  FolderView mount(source, inside, FolderView::Access::read_write);
  SKIP_UNLESS_READY(mount);
  const std::string dest = tree.folder("dest");
  const auto copied = copy_items({source}, dest);
  ASSERT_FALSE(copied);
  // The same text as for a link that leads back: what counts is meeting the same folder again, not
  // how it was reached.
  EXPECT_EQ(copied.error(), link_cycle_text);
  // One undetected round would give src/sub/again/sub/deep/c.txt, which has five slashes. The
  // source's own deepest file has three.
  for (const std::string& name : tree_under(dest))
    EXPECT_LE(std::count(name.begin(), name.end(), '/'), 3) << name;
  EXPECT_EQ(read_text(source + "/sub/deep/c.txt"), "gamma");
}

}  // namespace
