#include "src/system_monitor/process_ending.hpp"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/support/child_process.hpp"
#include "tests/support/stand_in_programs.hpp"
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

// A stand-in taskkill.exe first on PATH: it records its call, checks its
// arguments and ends the process it was given.
class EndingProcesses : public ::testing::Test {
 protected:
  void SetUp() override {
    programs_.add("taskkill.exe",
                  "[ \"$#\" = 3 ] && [ \"$1\" = /PID ] && [ \"$3\" = /F ] || exit 2\n"
                  "kill -9 \"$2\"");
  }
  void without_taskkill() { fs::remove(programs_.folder() / "taskkill.exe"); }
  std::vector<testing::Call> taskkill_calls() const { return programs_.calls("taskkill.exe"); }
  static testing::Call taskkill_call(std::uint32_t pid) {
    return {"/PID", std::to_string(pid), "/F"};
  }

  testing::TempFolder folder_;
  testing::StandInPrograms programs_;
  SamplerState state_{build_sampler_record()};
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
  EXPECT_TRUE(taskkill_calls().empty());
  EXPECT_FALSE(own.parent.ended());
}

TEST_F(EndingProcesses, a_missing_process_is_asked_for_but_taskkill_never_runs) {
  auto answer = end_processes(state_, testing::no_such_process, true, self());
  ASSERT_TRUE(answer.has_value()) << answer.error();
  EXPECT_EQ(*answer, json({{"asked", 1}, {"ended", 0}}));
  EXPECT_TRUE(taskkill_calls().empty());
}

TEST_F(EndingProcesses, one_process_is_ended_by_one_taskkill_run) {
  testing::ChildProcess child({"sleep", "40"});
  auto answer = end_processes(state_, child.pid(), false, self());
  ASSERT_TRUE(answer.has_value()) << answer.error();
  EXPECT_EQ(*answer, json({{"asked", 1}, {"ended", 1}}));
  EXPECT_EQ(taskkill_calls(), std::vector<testing::Call>{taskkill_call(child.pid())});
  EXPECT_TRUE(testing::eventually([&] { return child.ended(); }));
}

TEST_F(EndingProcesses, a_tree_is_ended_from_the_deepest_descendant_to_the_requested_process) {
  const fs::path ids = folder_ / "ids";
  fs::create_directories(ids);
  // Two children, one of which has a child of its own. Each parent turns
  // into a sleep, so that none ends by itself when its children are ended.
  testing::ChildProcess parent(
      {"sh", "-c",
       "cd \"$0\"; sleep 60 & echo $! > first.tmp; mv first.tmp first;"
       " sh -c 'sleep 60 & echo $! > grand.tmp; mv grand.tmp grand; exec sleep 60' &"
       " echo $! > second.tmp; mv second.tmp second; exec sleep 60",
       ids.string()});
  ASSERT_TRUE(testing::eventually([&] {
    return fs::exists(ids / "first") && fs::exists(ids / "second") && fs::exists(ids / "grand");
  }));
  const std::uint32_t grandchild = number_in(ids / "grand");

  auto answer = end_processes(state_, parent.pid(), true, self());
  ASSERT_TRUE(answer.has_value()) << answer.error();
  EXPECT_EQ(*answer, json({{"asked", 4}, {"ended", 4}}));
  const auto order = taskkill_calls();
  ASSERT_EQ(order.size(), 4u);
  EXPECT_EQ(order.front(), taskkill_call(grandchild));
  EXPECT_EQ(order.back(), taskkill_call(parent.pid()));
  EXPECT_TRUE(testing::eventually([&] { return parent.ended(); }));
}

TEST_F(EndingProcesses, without_taskkill_nothing_is_ended_and_nothing_fails) {
  without_taskkill();
  testing::ChildProcess child({"sleep", "41"});
  auto answer = end_processes(state_, child.pid(), false, self());
  ASSERT_TRUE(answer.has_value()) << answer.error();
  EXPECT_EQ(*answer, json({{"asked", 1}, {"ended", 0}}));
  EXPECT_FALSE(child.ended());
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
  testing::ChildProcess shell({"sleep", "44"});
  for (std::uint32_t pid : {0u, 4u, shell.pid()}) {
    auto answer = change_priority(pid, "low", shell.pid());
    ASSERT_FALSE(answer.has_value());
    EXPECT_EQ(answer.error(), "not allowed");
  }
  errno = 0;
  EXPECT_EQ(::getpriority(PRIO_PROCESS, shell.pid()), 0);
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
