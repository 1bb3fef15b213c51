// A backend without a display, for tests of commands that need windows:
// windows keep their label and address and record every operation asked of
// them; events are recorded per window, with the document each went to. A
// navigation commits its new document at once. The thread that builds it is the
// event-loop thread until run() is called elsewhere.
#pragma once

#include <condition_variable>
#include <deque>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "framework/core/app.hpp"
#include "framework/core/backend.hpp"

namespace fw {

// An event as a window handed it to one of its documents.
struct DeliveredEvent {
  std::string document;
  std::string event;
  EventPayload payload;
};

class HeadlessWindow : public WindowImpl {
 public:
  HeadlessWindow(App& app, WindowOptions options);

  void show() override;
  void hide() override;
  void focus() override;
  void close() override;
  void set_size(Size size) override;
  void center() override;
  void maximize() override;
  void unmaximize() override;
  void minimize() override;
  void set_fullscreen(bool on) override;
  void set_always_on_top(bool on) override;
  void set_decorations(bool on) override;
  void toggle_maximize() override;
  void navigate(const std::string& url) override;
  void eval(const std::string& script) override;
  void deliver_event(const std::string& document, const std::string& event,
                     const EventPayload& payload) override;
  void clear_browsing_data(std::function<void()> done) override;
  WindowFacts facts() const override;

  const WindowOptions& options() const { return options_; }
  // Operations in the order asked ("show", "set_size 800x600", "navigate URL"...).
  std::vector<std::string> calls() const;
  std::vector<DeliveredEvent> events() const;

 private:
  void record(std::string call);

  App& app_;
  WindowOptions options_;
  mutable std::mutex mutex_;
  std::vector<std::string> calls_;
  std::vector<DeliveredEvent> events_;
  bool visible_;
  bool maximized_;
  bool minimized_ = false;
  bool fullscreen_ = false;
  bool focused_;
  bool always_on_top_;
  bool decorations_;
  Size size_;
};

class HeadlessBackend : public Backend {
 public:
  HeadlessBackend();

  Result<std::shared_ptr<WindowImpl>> create_window(App& app,
                                                    const WindowOptions& options) override;
  void post(std::function<void()> work) override;
  bool on_loop_thread() const override;
  int run(App& app, std::function<void()> setup) override;
  bool request_exit(int code) override;

  // Runs the work queued so far on the calling thread (the loop thread).
  void run_pending();
  // Waits up to `seconds` for work to arrive and runs it; false on time-out.
  bool run_pending_for(double seconds);
  int exit_requests() const;
  int last_exit_code() const;

 private:
  mutable std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<std::function<void()>> queue_;
  std::thread::id loop_thread_;
  bool running_ = false;
  bool exit_requested_ = false;
  int exit_requests_ = 0;
  int exit_code_ = 0;
};

// A page call as a test makes it.
struct PageCall {
  std::string window_label = "main";
  std::string command;
  nlohmann::json args = nlohmann::json::object();
  std::string page_url = "app://localhost/index.html";
  // The mark of the calling document.
  std::string document = "page-document";
};

// Registers a listener of `event` for the document of `call` (its command
// and arguments are set here) through the application's routing; answers
// the listener's id.
CommandResult listen_from_page(App& app, HeadlessBackend& backend, std::string event,
                               PageCall call = {});

// A call as the page of window `window` makes it, for tests that hand it
// straight to a command's wrapper (no admission, no answer channel).
Invoke direct_invoke(App& app, std::string command, nlohmann::json args,
                     std::string window = "main");

// Sends the call through the application's routing (admission, core
// facility, dispatcher) and runs the loop until it is answered (at most 10 s).
CommandResult call_from_page(App& app, HeadlessBackend& backend, PageCall call);

// The headless window behind `window`, for reading its records.
HeadlessWindow& headless(Window& window);

}  // namespace fw
