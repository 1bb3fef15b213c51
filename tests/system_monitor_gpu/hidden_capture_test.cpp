#include "src/system_monitor/hidden_capture.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <thread>

#include "tests/support/eventually.hpp"
#include "tests/support/stand_in_programs.hpp"
#include "tests/support/temp_folder.hpp"

namespace kelmo::system_monitor {
namespace {

using kelmo::testing::StandInPrograms;

TEST(HiddenCapture, gives_standard_output_whatever_the_exit_status) {
  StandInPrograms tools(StandInPrograms::Rest::nothing);
  tools.add("tool", "printf 'out\\n'; printf 'err\\n' >&2; exit 3");
  EXPECT_EQ(run_hidden_capture("tool", {"a b", ""}), "out\n");
  ASSERT_EQ(tools.calls("tool").size(), 1u);
  EXPECT_EQ(tools.calls("tool")[0], (std::vector<std::string>{"a b", ""}));
}

TEST(HiddenCapture, replaces_ill_formed_utf8) {
  StandInPrograms tools(StandInPrograms::Rest::nothing);
  tools.add("tool", 0, "ok \xFF end \xE2\x82");
  EXPECT_EQ(run_hidden_capture("tool", {}), "ok \xEF\xBF\xBD end \xEF\xBF\xBD");
}

TEST(HiddenCapture, gives_empty_text_for_a_program_that_cannot_start) {
  StandInPrograms tools(StandInPrograms::Rest::nothing);
  EXPECT_EQ(run_hidden_capture("powershell", {"-NoProfile"}), "");
}

TEST(HiddenCapture, gives_the_program_an_empty_standard_input) {
  StandInPrograms tools(StandInPrograms::Rest::nothing);
  // A read from an open terminal or pipe would wait; the null device ends at once.
  tools.add("tool", "read line; printf 'read:%s' \"$line\"");
  EXPECT_EQ(run_hidden_capture("tool", {}), "read:");
}

// Running, as opposed to gone or a zombie that its new parent has yet to reap.
bool process_alive(pid_t pid) {
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string line;
  if (!std::getline(stat, line)) return false;
  const std::size_t name_end = line.rfind(')');
  return name_end != std::string::npos && name_end + 2 < line.size() && line[name_end + 2] != 'Z' &&
         line[name_end + 2] != 'X';
}

pid_t pid_in(const std::filesystem::path& file) {
  if (!kelmo::testing::eventually([&] { return !kelmo::testing::read_file(file).empty(); }))
    return 0;
  pid_t pid = 0;
  std::ifstream(file) >> pid;
  return pid;
}

TEST(HiddenCapture, a_stop_ends_the_program_and_what_it_started) {
  StandInPrograms tools(StandInPrograms::Rest::nothing);
  const auto pid_file = tools.folder() / "child.pid";
  // The script leaves a child that holds its output open, then waits on it.
  tools.add("tool", "/bin/sleep 600 & printf '%s' $! > '" + pid_file.string() +
                        "'; printf 'started\\n'; wait");
  std::stop_source stop;
  std::string output = "not done";
  std::thread runner([&] { output = run_hidden_capture("tool", {}, stop.get_token()); });
  const pid_t child = pid_in(pid_file);
  ASSERT_GT(child, 0);
  EXPECT_TRUE(process_alive(child));
  stop.request_stop();
  runner.join();
  EXPECT_EQ(output, "");
  // The killed child is reaped by init; give it the moment that takes.
  EXPECT_TRUE(kelmo::testing::eventually([&] { return !process_alive(child); }));
}

TEST(HiddenCapture, a_stop_reaches_a_program_that_closed_its_output) {
  StandInPrograms tools(StandInPrograms::Rest::nothing);
  const auto pid_file = tools.folder() / "tool.pid";
  tools.add("tool", "printf '%s' $$ > '" + pid_file.string() + "'; exec >&-; exec /bin/sleep 600");
  std::stop_source stop;
  std::thread runner([&] { run_hidden_capture("tool", {}, stop.get_token()); });
  const pid_t tool = pid_in(pid_file);
  stop.request_stop();
  runner.join();  // hangs (and the test times out) when the stop goes unheard
  EXPECT_FALSE(process_alive(tool));
}

}  // namespace
}  // namespace kelmo::system_monitor
