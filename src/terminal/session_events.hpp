// The road from a session's reader thread to the pages. Reader threads are
// never joined and may outlive the application object, so they emit through
// this handle, which the terminal state closes when the application drops it.
#pragma once

#include <mutex>
#include <string_view>

#include "framework/core/app.hpp"

namespace kelmo::terminal {

class SessionEvents {
 public:
  explicit SessionEvents(fw::App& app) : app_(&app) {}

  // To every window; nothing once closed.
  void emit(std::string_view event, const fw::EventPayload& payload);
  // Waits for an emit under way, then lets no further one through.
  void close();

 private:
  std::mutex mutex_;
  fw::App* app_;
};

}  // namespace kelmo::terminal
