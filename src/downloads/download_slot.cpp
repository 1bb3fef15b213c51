#include "src/downloads/download_slot.hpp"

#include <string>
#include <utility>

namespace kelmo::downloads {

DownloadSlot::Guard::Guard(DownloadSlot& slot)
    : slot_(&slot), lock_(slot.mutex_), exceptions_at_entry_(std::uncaught_exceptions()) {}

DownloadSlot::Guard::Guard(Guard&& other) noexcept
    : slot_(other.slot_),
      lock_(std::move(other.lock_)),
      exceptions_at_entry_(other.exceptions_at_entry_) {}

DownloadSlot::Guard::~Guard() {
  if (lock_.owns_lock() && std::uncaught_exceptions() > exceptions_at_entry_)
    slot_->poisoned_ = true;
}

std::expected<DownloadSlot::Guard, std::string> DownloadSlot::lock() {
  Guard guard(*this);
  if (poisoned_) return std::unexpected(std::string(state_poisoned_text));
  return guard;
}

}  // namespace kelmo::downloads
