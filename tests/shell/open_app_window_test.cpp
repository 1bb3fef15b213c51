#include <gtest/gtest.h>

#include <chrono>

#include "src/main/window_commands.hpp"
#include "tests/support/stand_in_programs.hpp"

namespace kelmo::shell {
namespace {

TEST(OpenAppWindow, starts_the_program_with_the_normalised_address_and_does_not_wait) {
  kelmo::testing::StandInPrograms programs;
  // The instance stays running; the command answers before it ends.
  programs.add("instance", "sleep 2");
  const auto started = std::chrono::steady_clock::now();
  const auto answer = open_app_window_with("https://APP.kelmo.io:443/app/./x/../y?q=1",
                                           programs.folder() / "instance");
  ASSERT_TRUE(answer.has_value()) << answer.error();
  EXPECT_EQ(*answer, nullptr);
  EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(1));
  ASSERT_TRUE(programs.wait_for_call("instance"));
  EXPECT_EQ(programs.calls("instance"),
            std::vector<kelmo::testing::Call>{{"https://app.kelmo.io/app/y?q=1"}});
}

TEST(OpenAppWindow, a_program_that_cannot_start_answers_the_system_text) {
  kelmo::testing::StandInPrograms programs;
  const auto answer = open_app_window_with("https://app.kelmo.io/x", programs.folder() / "missing");
  ASSERT_FALSE(answer.has_value());
  EXPECT_NE(answer.error().find("(os error 2)"), std::string::npos) << answer.error();
}

}  // namespace
}  // namespace kelmo::shell
