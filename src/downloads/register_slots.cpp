#include "src/downloads/register_slots.hpp"

#include <memory>

#include "src/downloads/download_slot.hpp"

namespace kelmo::downloads {

void register_download_slots(fw::App& app) {
  app.manage(std::make_shared<UpdateSlot>());
  app.manage(std::make_shared<FendalSlot>());
}

}  // namespace kelmo::downloads
