#include "src/terminal/session_events.hpp"

namespace kelmo::terminal {

void SessionEvents::emit(std::string_view event, const fw::EventPayload& payload) {
  std::lock_guard lock(mutex_);
  if (app_ != nullptr) app_->emit(event, payload);
}

void SessionEvents::close() {
  std::lock_guard lock(mutex_);
  app_ = nullptr;
}

}  // namespace kelmo::terminal
