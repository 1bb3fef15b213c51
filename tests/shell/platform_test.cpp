// The platform pieces the process entry uses.
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/big_stack_thread.hpp"
#include "platform/environment.hpp"
#include "platform/own_executable.hpp"

namespace {

TEST(SetEnvIfAbsent, sets_only_missing_variables) {
  unsetenv("KELMO_TEST_MISSING");
  setenv("KELMO_TEST_EMPTY", "", 1);
  setenv("KELMO_TEST_SET", "0", 1);
  for (const char* name : {"KELMO_TEST_MISSING", "KELMO_TEST_EMPTY", "KELMO_TEST_SET"})
    ASSERT_TRUE(platform::set_env_if_absent(name, "1").has_value()) << name;
  EXPECT_STREQ(std::getenv("KELMO_TEST_MISSING"), "1");
  EXPECT_STREQ(std::getenv("KELMO_TEST_EMPTY"), "");
  EXPECT_STREQ(std::getenv("KELMO_TEST_SET"), "0");
  EXPECT_FALSE(platform::set_env_if_absent("BAD=NAME", "1").has_value());
}

TEST(OwnExecutable, is_the_running_program) {
  const auto path = platform::own_executable_path();
  ASSERT_TRUE(path.has_value()) << path.error();
  EXPECT_TRUE(path->is_absolute());
  EXPECT_EQ(path->filename(), "shell_tests");
}

// Deep recursion that would overflow a small default stack runs there.
int depth(int n) {
  volatile char frame[1024];
  frame[0] = static_cast<char>(n);
  return n == 0 ? frame[0] : depth(n - 1) + 1;
}

TEST(BigStackThread, runs_the_job_on_its_own_big_stack_and_waits) {
  int reached = 0;
  const auto ran = platform::run_on_big_stack(8 * 1024 * 1024, [&] { reached = depth(6000); });
  ASSERT_TRUE(ran.has_value()) << ran.error();
  EXPECT_EQ(reached, 6000);
}

}  // namespace
