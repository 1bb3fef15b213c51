#include "src/downloads/register_slots.hpp"

#include <gtest/gtest.h>

#include <memory>

#include "framework/headless/backend.hpp"
#include "src/downloads/download_slot.hpp"

namespace kelmo::downloads {
namespace {

TEST(RegisterDownloadSlots, registers_both_slots_fresh_and_keeps_them_when_registered_again) {
  fw::App app(fw::AppDescription{}, std::make_unique<fw::HeadlessBackend>());
  register_download_slots(app);
  auto update_slot = app.try_state<UpdateSlot>();
  auto store_slot = app.try_state<FendalSlot>();
  ASSERT_TRUE(update_slot && store_slot);
  EXPECT_FALSE((*update_slot->lock())->file.has_value());
  register_download_slots(app);
  EXPECT_EQ(app.try_state<UpdateSlot>(), update_slot);
  EXPECT_EQ(app.try_state<FendalSlot>(), store_slot);
}

}  // namespace
}  // namespace kelmo::downloads
