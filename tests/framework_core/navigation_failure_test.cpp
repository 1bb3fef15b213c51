/*
 * Tries the statuses 0 to 18 and expects cancelled() to be true for 14 alone.
 */
#include <gtest/gtest.h>

#include "framework/core/window.hpp"

namespace {

TEST(NavigationFailure, only_the_operation_canceled_status_counts_as_cancelled) {
  for (int status = 0; status <= 18; ++status) {
    const fw::NavigationFailure failure{.url = "https://app.kelmo.io/", .status = status};
    EXPECT_EQ(failure.cancelled(), status == 14) << status;
  }
}

}  // namespace
