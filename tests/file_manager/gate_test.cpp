/*
 * Checks that the gate follows the app the build was made for, and which panel addresses it
 * accepts.
 */
#include "src/file_manager/gate.hpp"

#include <gtest/gtest.h>

#include "tests/support/app_build.hpp"

namespace {

TEST(Gate, passes_only_in_the_file_manager_build) {
  // Comparing with built_as keeps this test meaningful in every build.
  EXPECT_EQ(kelmo::file_manager::require_file_manager_app().has_value(),
            kelmo::testing::built_as("file-manager"));
}

TEST(Gate, refuses_a_build_of_another_app) {
  // Matching is case-sensitive, so File-Manager is refused, as is an empty address.
  for (const char* panel : {"https://app.kelmo.io/app/terminal?standalone=1",
                            "https://app.kelmo.io/app/File-Manager", ""}) {
    const auto gate = kelmo::file_manager::require_file_manager_app_for(panel);
    ASSERT_FALSE(gate) << panel;
    EXPECT_EQ(gate.error(), "file commands are only available in the File Manager app");
  }
  EXPECT_TRUE(kelmo::file_manager::require_file_manager_app_for("x/app/file-manager"));
}

}  // namespace
