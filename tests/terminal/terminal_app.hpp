// An application on the headless backend with the terminal state registered
// as a Terminal build would, and one window whose page listens for the
// sessions' events and records them; the sessions' output is read from
// those records.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "framework/headless/backend.hpp"
#include "src/terminal/terminal_state.hpp"

namespace kelmo::terminal::testing {

inline constexpr std::string_view terminal_panel = "https://app.kelmo.io/app/terminal?standalone=1";

class TerminalApp {
 public:
  TerminalApp();
  // Ends every session left and waits for its reader thread's last event.
  ~TerminalApp();

  fw::App& app() { return *app_; }
  TerminalState& state() { return *state_; }

  // The page of window `window` listens for `event`.
  fw::CommandResult listen(std::string window, std::string event);
  // Writes `data` to session `id` and answers what the write answered (at
  // most 10 s later).
  fw::CommandResult write(std::uint32_t id, std::string data);
  // The same, answering through `done` once the write is done.
  void write_then(std::uint32_t id, std::string data, std::function<void(fw::CommandResult)> done);

  // The text of every "pty-data" event of session `id` so far, in order.
  std::string output(std::uint32_t id);
  // The events of session `id` so far, by name.
  std::vector<std::string> event_names(std::uint32_t id);
  // Runs the loop until the output of `id` holds `text` (at most 10 s).
  bool wait_for_output(std::uint32_t id, const std::string& text);
  // Runs the loop until session `id` has sent "pty-exit" (at most 10 s).
  bool wait_for_exit(std::uint32_t id);
  // Runs the loop until session `id` has sent `count` events (at most 10 s).
  bool wait_for_events(std::uint32_t id, std::size_t count);
  // The data of each "pty-data" event of session `id`, in order.
  std::vector<std::string> data_events(std::uint32_t id);

 private:
  template <class Done>
  bool run_until(Done done);

  fw::HeadlessBackend* backend_;
  std::unique_ptr<fw::App> app_;
  std::shared_ptr<TerminalState> state_;
  std::shared_ptr<fw::Window> window_;
};

}  // namespace kelmo::terminal::testing
