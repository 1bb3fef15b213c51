// What the start-up hook registers for the two download families, before
// anything else and in every build.
#pragma once

#include "framework/core/app.hpp"

namespace kelmo::downloads {

// Registers a fresh UpdateSlot, then a fresh FendalSlot; a slot already
// registered is kept.
void register_download_slots(fw::App& app);

}  // namespace kelmo::downloads
