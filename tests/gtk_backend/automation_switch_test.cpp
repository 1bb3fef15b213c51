/*
 * Checks that the automation switch is reported and removed only when an argument equals it
 * exactly, while the other arguments stay.
 */
#include <gtest/gtest.h>

#include "framework/gtk/gtk_backend.hpp"

namespace {

TEST(AutomationSwitch, is_taken_out_wherever_it_stands) {
  std::vector<std::string> first{"--automation", "https://app.kelmo.io/x"};
  EXPECT_TRUE(fw::take_automation_switch(first));
  EXPECT_EQ(first, std::vector<std::string>{"https://app.kelmo.io/x"});

  std::vector<std::string> last{"https://app.kelmo.io/x", "--automation"};
  EXPECT_TRUE(fw::take_automation_switch(last));
  EXPECT_EQ(last, std::vector<std::string>{"https://app.kelmo.io/x"});
}

TEST(AutomationSwitch, is_off_without_the_exact_switch) {
  // A value after the switch or another letter case makes a different argument, so all three stay.
  std::vector<std::string> args{"--automation=1", "--Automation", "https://app.kelmo.io/x"};
  EXPECT_FALSE(fw::take_automation_switch(args));
  EXPECT_EQ(args.size(), 3u);
}

}  // namespace
