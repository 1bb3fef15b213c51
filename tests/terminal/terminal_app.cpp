/*
 * Drives terminal sessions on a headless application and reads their results back from the events
 * one window recorded. The constructor registers the state, opens the window "main" and subscribes
 * it to both session events, so no session can start before something listens. The waits all go
 * through run_until, which pumps the backend's loop on the calling thread, and the readers filter
 * the recorded events by session id.
 */
#include "tests/terminal/terminal_app.hpp"

#include <chrono>
#include <future>
#include <stdexcept>

#include "manifest/generated_context.hpp"
#include "src/terminal/terminal_sessions.hpp"

namespace kelmo::terminal::testing {
namespace {

bool of_session(const fw::EventPayload& payload, std::uint32_t id) {
  return payload.contains("id") && payload["id"] == id;
}

}  // namespace

TerminalApp::TerminalApp() {
  // The raw pointer is taken before the move because the App owns the backend from then on;
  // backend_ is valid only while app_ lives.
  auto backend = std::make_unique<fw::HeadlessBackend>();
  backend_ = backend.get();
  app_ = std::make_unique<fw::App>(kelmo::generated_context(nullptr), std::move(backend));
  if (!register_terminal_state_for(*app_, terminal_panel))
    throw std::runtime_error("the terminal state was not registered");
  state_ = app_->try_state<TerminalState>();
  fw::WindowOptions options;
  options.label = "main";
  options.url = "app://localhost/index.html";
  auto window = app_->create_window(std::move(options));
  if (!window) throw std::runtime_error(window.error());
  window_ = *window;
  for (const char* event : {"pty-data", "pty-exit"}) {
    const fw::CommandResult listening = listen("main", event);
    if (!listening) throw std::runtime_error(listening.error());
  }
}

fw::CommandResult TerminalApp::listen(std::string window, std::string event) {
  fw::PageCall call;
  call.window_label = std::move(window);
  return fw::listen_from_page(*app_, *backend_, std::move(event), std::move(call));
}

// The ids are copied under the lock and the kills run after it is released, so the map is not
// being walked while sessions leave it.
TerminalApp::~TerminalApp() {
  std::vector<std::uint32_t> ids;
  {
    std::lock_guard lock(state_->mutex);
    for (const auto& [id, session] : state_->sessions) ids.push_back(id);
  }
  for (std::uint32_t id : ids) {
    (void)kill_terminal(*state_, id);
    wait_for_exit(id);
  }
  state_->events->close();
}

// The condition is tested after each pump and before the time limit, so one that already holds
// returns true after the first pump. False means that 10 s passed without it.
template <class Done>
bool TerminalApp::run_until(Done done) {
  const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  backend_->run_pending();
  while (!done()) {
    if (std::chrono::steady_clock::now() > limit) return false;
    backend_->run_pending_for(0.05);
  }
  return true;
}

void TerminalApp::write_then(std::uint32_t id, std::string data,
                             std::function<void(fw::CommandResult)> done) {
  write_terminal(*state_, id, std::move(data), std::move(done));
}

fw::CommandResult TerminalApp::write(std::uint32_t id, std::string data) {
  auto answer = std::make_shared<std::promise<fw::CommandResult>>();
  auto answered = answer->get_future();
  write_then(id, std::move(data),
             [answer](fw::CommandResult result) { answer->set_value(result); });
  // This wait does not pump the loop, so the answer has to come from another thread. The callback
  // shares the promise, which therefore outlives a wait that gave up.
  if (answered.wait_for(std::chrono::seconds(10)) != std::future_status::ready)
    return fw::fail("no answer within 10 s");
  return answered.get();
}

std::string TerminalApp::output(std::uint32_t id) {
  std::string text;
  for (const std::string& data : data_events(id)) text += data;
  return text;
}

std::vector<std::string> TerminalApp::data_events(std::uint32_t id) {
  std::vector<std::string> data;
  for (const auto& [document, event, payload] : fw::headless(*window_).events())
    if (event == "pty-data" && of_session(payload, id)) data.push_back(payload["data"]);
  return data;
}

std::vector<std::string> TerminalApp::event_names(std::uint32_t id) {
  std::vector<std::string> names;
  for (const auto& [document, event, payload] : fw::headless(*window_).events())
    if (of_session(payload, id)) names.push_back(event);
  return names;
}

bool TerminalApp::wait_for_output(std::uint32_t id, const std::string& text) {
  return run_until([&] { return output(id).find(text) != std::string::npos; });
}

bool TerminalApp::wait_for_events(std::uint32_t id, std::size_t count) {
  return run_until([&] { return event_names(id).size() >= count; });
}

bool TerminalApp::wait_for_exit(std::uint32_t id) {
  return run_until([&] {
    const auto names = event_names(id);
    // The exit has to be the last event of this id: data recorded after it would keep the wait
    // going until it times out.
    return !names.empty() && names.back() == "pty-exit";
  });
}

}  // namespace kelmo::terminal::testing
