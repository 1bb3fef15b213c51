#include "src/system_monitor/process_ending.hpp"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "tests/support/child_process.hpp"
#include "tests/support/temp_folder.hpp"

namespace kelmo::system_monitor {
namespace {

using nlohmann::json;
namespace fs = std::filesystem;

std::uint32_t self() { return static_cast<std::uint32_t>(::getpid()); }

std::vector<std::string> lines_of(const fs::path& file) {
  std::vector<std::string> lines;
  std::ifstream in(file);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

std::uint32_t number_in(const fs::path& file) {
  auto lines = lines_of(file);
  return lines.empty() ? 0 : static_cast<std::uint32_t>(std::stoul(lines[0]));
}

// Trees of processes this test starts, with a folder where they note their
// ids.
class EndingProcesses : public ::testing::Test {
 protected:
  testing::TempFolder folder_;
  SamplerState state_{build_sampler_record()};
};

// Two children, one of which has a child of its own. Each parent turns into
// a sleep, so that none ends by itself when its children are ended.
struct Tree {
  explicit Tree(const fs::path& ids)
      : parent({"sh", "-c",
                "cd \"$0\"; sleep 60 & echo $! > first.tmp; mv first.tmp first;"
                " sh -c 'sleep 60 & echo $! > grand.tmp; mv grand.tmp grand; exec sleep 60' &"
                " echo $! > second.tmp; mv second.tmp second; exec sleep 60",
                ids.string()}) {
    if (!testing::eventually([&] {
          return fs::exists(ids / "first") && fs::exists(ids / "second") &&
                 fs::exists(ids / "grand");
        }))
      throw std::runtime_error("the tree did not start");
    for (const char* name : {"first", "second", "grand"}) below.emplace_back(number_in(ids / name));
  }
  ~Tree() {
    for (const testing::HeldProcess& process : below) process.kill();
  }
  std::vector<std::uint32_t> below_ids() const {
    std::vector<std::uint32_t> ids;
    for (const testing::HeldProcess& process : below) ids.push_back(process.pid());
    return ids;
  }
  testing::ChildProcess parent;
  // The two children, then the grandchild.
  std::vector<testing::HeldProcess> below;
};

// A process this test started, standing for the shell, and its parent,
// also started here: the ids the refusals are about, without touching the
// test's own process or its parent.
struct ShellAndParent {
  explicit ShellAndParent(const fs::path& ids)
      : parent({"sh", "-c",
                "cd \"$0\"; sh -c 'sleep 60 & echo $! > grand.tmp; mv grand.tmp grand;"
                " exec sleep 60' & echo $! > shell.tmp; mv shell.tmp shell; exec sleep 60",
                ids.string()}) {
    testing::eventually([&] { return fs::exists(ids / "shell") && fs::exists(ids / "grand"); });
    shell = number_in(ids / "shell");
    grandchild = number_in(ids / "grand");
  }
  // Each is still there, or a zombie its parent holds, until its parent
  // ends, so its id names no other process.
  ~ShellAndParent() {
    if (grandchild != 0) ::kill(static_cast<pid_t>(grandchild), SIGKILL);
    if (shell != 0) ::kill(static_cast<pid_t>(shell), SIGKILL);
  }
  testing::ChildProcess parent;
  std::uint32_t shell = 0;
  std::uint32_t grandchild = 0;
};

TEST_F(EndingProcesses, the_lowest_ids_the_shell_and_its_parent_cannot_be_ended) {
  ShellAndParent own(folder_.path());
  ASSERT_NE(own.shell, 0u);
  // The lowest ids are the system's own; they are refused before anything
  // is looked at.
  for (std::uint32_t pid : {0u, 1u, 4u, own.shell, own.parent.pid()}) {
    auto answer = end_processes(state_, pid, true, own.shell);
    ASSERT_FALSE(answer.has_value()) << pid;
    EXPECT_EQ(answer.error(), "this process cannot be ended") << pid;
  }
  EXPECT_FALSE(own.parent.ended());
  EXPECT_FALSE(testing::HeldProcess(own.shell).ended());
}

TEST_F(EndingProcesses, a_missing_process_is_asked_for_but_not_ended) {
  auto answer = end_processes(state_, testing::no_such_process, true, self());
  ASSERT_TRUE(answer.has_value()) << answer.error();
  EXPECT_EQ(*answer, json({{"asked", 1}, {"ended", 0}}));
}

TEST_F(EndingProcesses, one_process_is_ended_at_once) {
  testing::ChildProcess child({"sleep", "40"});
  auto answer = end_processes(state_, child.pid(), false, self());
  ASSERT_TRUE(answer.has_value()) << answer.error();
  EXPECT_EQ(*answer, json({{"asked", 1}, {"ended", 1}}));
  EXPECT_TRUE(testing::eventually([&] { return child.ended(); }));
}

TEST_F(EndingProcesses, a_tree_is_ended_whole_when_asked) {
  Tree tree(folder_.path());
  auto answer = end_processes(state_, tree.parent.pid(), true, self());
  ASSERT_TRUE(answer.has_value()) << answer.error();
  EXPECT_EQ(*answer, json({{"asked", 4}, {"ended", 4}}));
  EXPECT_TRUE(testing::eventually([&] { return tree.parent.ended(); }));
  for (const testing::HeldProcess& process : tree.below)
    EXPECT_TRUE(testing::eventually([&] { return process.ended(); })) << process.pid();
}

TEST_F(EndingProcesses, without_the_tree_only_the_requested_process_is_ended) {
  Tree tree(folder_.path());
  auto answer = end_processes(state_, tree.parent.pid(), false, self());
  ASSERT_TRUE(answer.has_value()) << answer.error();
  EXPECT_EQ(*answer, json({{"asked", 1}, {"ended", 1}}));
  EXPECT_TRUE(testing::eventually([&] { return tree.parent.ended(); }));
  for (const testing::HeldProcess& process : tree.below)
    EXPECT_FALSE(process.ended()) << process.pid();
}

TEST_F(EndingProcesses, the_walk_is_breadth_first_and_the_requested_process_goes_last) {
  Tree tree(folder_.path());
  ProcessTable table;
  table.refresh(ProcessTable::Depth::incremental);
  // Reversed, the deepest descendant goes first and the requested process
  // last, so that no descendant is re-parented away from the walk before
  // it is ended.
  const auto targets = kill_targets(table, tree.parent.pid(), true, self());
  ASSERT_EQ(targets.size(), 4u);
  EXPECT_EQ(targets.front(), tree.parent.pid());
  const auto below = tree.below_ids();
  EXPECT_EQ(std::set<std::uint32_t>(targets.begin() + 1, targets.begin() + 3),
            (std::set<std::uint32_t>{below[0], below[1]}));
  EXPECT_EQ(targets.back(), below[2]);
}

TEST_F(EndingProcesses, the_shell_and_what_descends_through_it_are_never_targets) {
  // The shell descends from the requested process; the shell's own child
  // must not be found through it.
  ShellAndParent own(folder_.path());
  ASSERT_NE(own.grandchild, 0u);
  ProcessTable table;
  table.refresh(ProcessTable::Depth::incremental);
  ASSERT_NE(table.find(own.grandchild), nullptr);
  const std::uint32_t parent = own.parent.pid();
  EXPECT_EQ(kill_targets(table, parent, true, own.shell), std::vector<std::uint32_t>{parent});
  EXPECT_EQ(kill_targets(table, parent, false, own.shell), std::vector<std::uint32_t>{parent});
  EXPECT_EQ(kill_targets(table, parent, true, self()),
            (std::vector<std::uint32_t>{parent, own.shell, own.grandchild}));
}

struct LevelCase {
  std::string level;
  int nice;
};

class PriorityLevels : public ::testing::TestWithParam<LevelCase> {};

TEST_P(PriorityLevels, set_the_process_priority_that_the_word_names) {
  testing::ChildProcess child({"sleep", "43"});
  auto answer = change_priority(child.pid(), GetParam().level, self());
  // Raising a priority takes rights that an ordinary account lacks.
  if (GetParam().nice < 0 && ::geteuid() != 0) {
    ASSERT_FALSE(answer.has_value());
    EXPECT_EQ(answer.error(), "could not change the priority (more rights needed)");
    return;
  }
  ASSERT_TRUE(answer.has_value()) << answer.error();
  EXPECT_TRUE(answer->is_null());
  errno = 0;
  EXPECT_EQ(::getpriority(PRIO_PROCESS, child.pid()), GetParam().nice);
}

INSTANTIATE_TEST_SUITE_P(Words, PriorityLevels,
                         ::testing::Values(LevelCase{"low", 19}, LevelCase{"efficiency", 19},
                                           LevelCase{"below", 10}, LevelCase{"normal", 0},
                                           LevelCase{"above", -5}, LevelCase{"high", -10},
                                           // Words match exactly, letter case included.
                                           LevelCase{"High", 0}, LevelCase{"", 0}));

std::vector<std::uint32_t> threads_of(std::uint32_t pid) {
  std::vector<std::uint32_t> threads;
  for (const auto& entry : fs::directory_iterator("/proc/" + std::to_string(pid) + "/task"))
    threads.push_back(static_cast<std::uint32_t>(std::stoul(entry.path().filename().string())));
  return threads;
}

TEST(Priority, every_thread_of_the_process_gets_it) {
  testing::ChildProcess child(
      {"python3", "-c",
       "import threading, time\n"
       "for _ in range(2): threading.Thread(target=time.sleep, args=(60,), daemon=True).start()\n"
       "time.sleep(60)\n"});
  ASSERT_TRUE(testing::eventually([&] { return threads_of(child.pid()).size() == 3; }));
  ASSERT_TRUE(change_priority(child.pid(), "below", self()).has_value());
  for (std::uint32_t thread : threads_of(child.pid())) {
    errno = 0;
    EXPECT_EQ(::getpriority(PRIO_PROCESS, thread), 10) << thread;
  }
}

TEST(Priority, the_lowest_ids_and_the_shell_are_not_allowed) {
  // The child starts with this process's own niceness, which a runner
  // started under nice need not be 0.
  errno = 0;
  const int inherited = ::getpriority(PRIO_PROCESS, 0);
  testing::ChildProcess shell({"sleep", "44"});
  for (std::uint32_t pid : {0u, 4u, shell.pid()}) {
    auto answer = change_priority(pid, "low", shell.pid());
    ASSERT_FALSE(answer.has_value());
    EXPECT_EQ(answer.error(), "not allowed");
  }
  errno = 0;
  EXPECT_EQ(::getpriority(PRIO_PROCESS, shell.pid()), inherited);
}

TEST_F(EndingProcesses, the_shells_parent_passes_the_priority_refusal_test) {
  ShellAndParent own(folder_.path());
  ASSERT_NE(own.shell, 0u);
  EXPECT_TRUE(change_priority(own.parent.pid(), "below", own.shell).has_value());
  errno = 0;
  EXPECT_EQ(::getpriority(PRIO_PROCESS, own.parent.pid()), 10);
}

TEST(Priority, a_process_that_is_gone_cannot_be_changed) {
  auto answer = change_priority(testing::no_such_process, "low", self());
  ASSERT_FALSE(answer.has_value());
  EXPECT_EQ(answer.error(), "could not change the priority (more rights needed)");
}

}  // namespace
}  // namespace kelmo::system_monitor
