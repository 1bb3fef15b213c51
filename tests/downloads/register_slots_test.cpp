#include "src/downloads/register_slots.hpp"

#include <gtest/gtest.h>

#include "src/downloads/download_slot.hpp"
#include "tests/update/command_support.hpp"

namespace kelmo::downloads {
namespace {

TEST(RegisterDownloadSlots, registers_both_slots_fresh_and_keeps_them_when_registered_again) {
  kelmo::testing::HeadlessApp headless;
  register_download_slots(*headless.app);
  auto update_slot = headless.app->try_state<UpdateSlot>();
  auto store_slot = headless.app->try_state<FendalSlot>();
  ASSERT_TRUE(update_slot && store_slot);
  EXPECT_FALSE((*update_slot->lock())->file.has_value());
  register_download_slots(*headless.app);
  EXPECT_EQ(headless.app->try_state<UpdateSlot>(), update_slot);
  EXPECT_EQ(headless.app->try_state<FendalSlot>(), store_slot);
}

}  // namespace
}  // namespace kelmo::downloads
