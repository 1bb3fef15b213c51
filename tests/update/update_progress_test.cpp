#include "src/update/update_progress.hpp"

#include <gtest/gtest.h>

#include <cstdint>

namespace kelmo::update {
namespace {

TEST(UpdatePercent, rounds_halves_away_from_zero_and_caps_at_100) {
  struct Case {
    std::uint64_t received, total;
    std::int32_t percent;
  };
  for (const Case c : {Case{0, 0, -1}, Case{5, 0, -1}, Case{2, 3, 67}, Case{1, 200, 1},
                       Case{1, 201, 0}, Case{150, 100, 100}, Case{0, 100, 0}, Case{1, 8, 13},
                       Case{100, 100, 100}, Case{UINT64_MAX, 1, 100}}) {
    EXPECT_EQ(update_percent(c.received, c.total), c.percent) << c.received << "/" << c.total;
  }
}

TEST(UpdateProgressJson, keeps_the_hand_order_of_its_keys) {
  EXPECT_EQ(update_progress_json({1, 4, 25}), R"({"received":1,"total":4,"percent":25})");
  EXPECT_EQ(update_progress_json({18446744073709551615u, 0, -1}),
            R"({"received":18446744073709551615,"total":0,"percent":-1})");
}

}  // namespace
}  // namespace kelmo::update
