/*
 * Checks process list rows in two ways. Made-up entries go straight to process_row, so that names,
 * CPU shares, I/O growth and owners have exact answers. The tests of this machine start real
 * children, build a sampler and look up rows of process_list by pid. There the order of steps
 * matters: a child running before the sampler is built gets an owner and arguments in its row, a
 * later one does not.
 */
#include "src/system_monitor/process_list.hpp"

#include <gtest/gtest.h>
#include <pwd.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "tests/support/child_process.hpp"
#include "tests/support/temp_folder.hpp"

namespace kelmo::system_monitor {
namespace {

using nlohmann::json;
namespace fs = std::filesystem;

// Fills in only what the name rule looks at, plus a fixed pid; tests set further facts on the
// returned copy.
ProcessEntry entry_named(std::string name, std::optional<std::string> executable) {
  ProcessEntry entry;
  entry.facts.pid = 77;
  entry.facts.name = std::move(name);
  entry.facts.executable = std::move(executable);
  return entry;
}

struct NameCase {
  std::string name;
  std::optional<std::string> executable;
  std::string shown;
};

class DisplayName : public ::testing::TestWithParam<NameCase> {};

// Linux cuts a process's short name to 15 bytes, so only a name at least that long can be a cut
// one. The file name replaces it only when it begins with the name, which keeps an unrelated long
// name as it is.
TEST_P(DisplayName, a_long_cut_name_is_shown_by_its_executable_file_name) {
  const NameCase& c = GetParam();
  EXPECT_EQ(process_row(entry_named(c.name, c.executable), {}, 1.0)["name"], c.shown);
}

INSTANTIATE_TEST_SUITE_P(
    Names, DisplayName,
    ::testing::Values(
        // 15 bytes, a prefix of the file name.
        NameCase{"gnome-keyring-d", "/usr/bin/gnome-keyring-daemon", "gnome-keyring-daemon"},
        // 14 bytes stay as they are.
        NameCase{"gnome-keyring-", "/usr/bin/gnome-keyring-daemon", "gnome-keyring-"},
        // Long, but not what the file name begins with.
        NameCase{"some-other-name", "/usr/bin/gnome-keyring-daemon", "some-other-name"},
        // No executable path.
        NameCase{"a-very-long-kernel-worker-name", std::nullopt, "a-very-long-kernel-worker-name"},
        // A path without a last component.
        NameCase{"gnome-keyring-d", "/", "gnome-keyring-d"}));

TEST(ProcessRow, cpu_is_the_share_of_the_whole_machine_and_null_when_not_finite) {
  ProcessEntry entry = entry_named("worker", std::nullopt);
  // Usage counts one full core as 100, so 150 is one and a half cores: 150 / 4 = 37.5 percent of a
  // four-core machine.
  entry.cpu_usage = 150;
  EXPECT_DOUBLE_EQ(process_row(entry, {}, 4.0)["cpu"].get<double>(), 37.5);
  EXPECT_DOUBLE_EQ(process_row(entry, {}, 1.0)["cpu"].get<double>(), 150.0);
  entry.cpu_usage = std::numeric_limits<float>::quiet_NaN();
  // nlohmann::json can hold a NaN as a number and writes null only when dumped, so this shows that
  // the row itself stores null.
  EXPECT_TRUE(process_row(entry, {}, 4.0)["cpu"].is_null());
}

TEST(ProcessRow, io_counters_that_went_back_show_nothing_read_or_written) {
  ProcessEntry entry = entry_named("worker", std::nullopt);
  entry.previous_read_bytes = 500;
  // 200 - 500 would wrap to a huge number in unsigned arithmetic; the row must say 0. The write
  // counter grew normally: 4196 - 100 = 4096.
  entry.facts.read_bytes = 200;
  entry.previous_written_bytes = 100;
  entry.facts.written_bytes = 4196;
  json row = process_row(entry, {}, 1.0);
  EXPECT_EQ(row["read"], 0);
  EXPECT_EQ(row["written"], 4096);
}

TEST(ProcessRow, the_owner_is_named_by_the_first_account_with_its_identifier) {
  ProcessEntry entry = entry_named("worker", std::nullopt);
  entry.facts.owner = 1000;
  entry.facts.arguments = {"worker", "--flag", "two words"};
  entry.facts.ppid = 1;
  entry.facts.status = platform::ProcessStatus::disk_sleep;
  // Identifier 1000 is listed twice, and the earlier entry, "ana", wins. Arguments are joined by
  // single spaces without quotes, so "two words" can't be told from two arguments.
  json row = process_row(entry, {{999, "other"}, {1000, "ana"}, {1000, "later"}}, 1.0);
  EXPECT_EQ(row["user"], "ana");
  EXPECT_EQ(row["cmd"], "worker --flag two words");
  EXPECT_EQ(row["ppid"], 1);
  EXPECT_EQ(row["status"], "other");
  EXPECT_TRUE(process_row(entry, {{999, "other"}}, 1.0)["user"].is_null());
  // Account 1000 is still in the list below, so a null user can only come from the missing owner.
  entry.facts.owner.reset();
  entry.facts.ppid.reset();
  json ownerless = process_row(entry, {{1000, "ana"}}, 1.0);
  EXPECT_TRUE(ownerless["user"].is_null());
  EXPECT_TRUE(ownerless["ppid"].is_null());
}

// Empty when the effective user has no account entry, as can happen in a container.
std::string own_account_name() {
  passwd* entry = ::getpwuid(::geteuid());
  return entry ? entry->pw_name : "";
}

// Resolves links, because the kernel reports a process's executable by its real path, and /bin is
// often a link to /usr/bin.
std::string sleep_program() { return fs::canonical("/bin/sleep").string(); }

// The pointer leads into `list`, so the list must outlive it; null means that no row has the pid.
const json* row_of(const json& list, std::uint32_t pid) {
  for (const json& row : list["processes"])
    if (row["pid"] == pid) return &row;
  return nullptr;
}

TEST(ProcessListOfThisMachine, names_owners_and_arguments_of_processes_the_sampler_began_with) {
  testing::ChildProcess before({"sleep", "31"});
  // Until its exec a new child still runs the program that started it, so sampling earlier could
  // record the wrong name and arguments.
  ASSERT_TRUE(before.wait_for_exec(sleep_program()));
  SamplerState state(build_sampler_record());
  // Must start after the sampler is built: this child stands for the processes that only a later
  // refresh finds.
  testing::ChildProcess after({"sleep", "32"});
  ASSERT_TRUE(after.wait_for_exec(sleep_program()));

  auto list = process_list(state, static_cast<std::uint32_t>(::getpid()));
  ASSERT_TRUE(list.has_value()) << list.error();
  EXPECT_EQ((*list)["self"], ::getpid());
  ASSERT_NE(row_of(*list, static_cast<std::uint32_t>(::getpid())), nullptr);

  const json* old_row = row_of(*list, before.pid());
  ASSERT_NE(old_row, nullptr);
  EXPECT_EQ((*old_row)["cmd"], "sleep 31");
  EXPECT_EQ((*old_row)["user"], own_account_name());
  EXPECT_EQ((*old_row)["name"], "sleep");
  EXPECT_EQ((*old_row)["ppid"], ::getpid());
  EXPECT_EQ((*old_row)["status"], "sleeping");
  EXPECT_EQ((*old_row)["exe"], sleep_program());
  EXPECT_GT((*old_row)["mem"].get<std::uint64_t>(), 0u);

  // First seen by a later refresh: no owner and no arguments.
  const json* new_row = row_of(*list, after.pid());
  ASSERT_NE(new_row, nullptr);
  EXPECT_EQ((*new_row)["cmd"], "");
  EXPECT_TRUE((*new_row)["user"].is_null());
  EXPECT_EQ((*new_row)["exe"], sleep_program());

  // Later refreshes keep what the first one read of a process.
  auto again = process_list(state, static_cast<std::uint32_t>(::getpid()));
  ASSERT_TRUE(again.has_value());
  const json* kept = row_of(*again, before.pid());
  ASSERT_NE(kept, nullptr);
  EXPECT_EQ((*kept)["cmd"], "sleep 31");
  EXPECT_EQ((*kept)["user"], own_account_name());
}

TEST(ProcessListOfThisMachine, a_program_with_a_long_file_name_is_shown_by_it) {
  const testing::TempFolder folder;
  const fs::path program = folder / "kelmo_long_program_name";
  // A copy, not a link, since a link would resolve back to sleep. The 23-byte name is cut to
  // "kelmo_long_prog" by the kernel, and the row must restore it.
  fs::copy_file(fs::canonical("/bin/sleep"), program);
  testing::ChildProcess child({program.string(), "33"});
  ASSERT_TRUE(child.wait_for_exec(program.string()));
  SamplerState state(build_sampler_record());
  auto list = process_list(state, static_cast<std::uint32_t>(::getpid()));
  ASSERT_TRUE(list.has_value());
  const json* row = row_of(*list, child.pid());
  ASSERT_NE(row, nullptr);
  EXPECT_EQ((*row)["name"], "kelmo_long_program_name");
}

TEST(ProcessListOfThisMachine, a_process_that_ended_leaves_the_list) {
  SamplerState state(build_sampler_record());
  // Held by pointer so that the child can be destroyed between the two lists while the sampler
  // lives on.
  auto child = std::make_unique<testing::ChildProcess>(std::vector<std::string>{"sleep", "34"});
  const std::uint32_t pid = child->pid();
  ASSERT_TRUE(child->wait_for_exec(sleep_program()));
  auto first = process_list(state, 1);
  ASSERT_TRUE(first.has_value());
  EXPECT_NE(row_of(*first, pid), nullptr);
  // The pid was copied earlier because the object is gone after this.
  child.reset();
  auto second = process_list(state, 1);
  ASSERT_TRUE(second.has_value());
  EXPECT_EQ(row_of(*second, pid), nullptr);
}

}  // namespace
}  // namespace kelmo::system_monitor
