#include "framework/headless/backend.hpp"

#include "framework/core/answer_text.hpp"

#include <chrono>
#include <future>

namespace fw {

HeadlessWindow::HeadlessWindow(App& app, WindowOptions options)
    : app_(app),
      options_(std::move(options)),
      visible_(options_.visible),
      maximized_(options_.maximized),
      focused_(options_.focused && options_.visible),
      always_on_top_(options_.always_on_top),
      decorations_(options_.decorations),
      size_(options_.inner_size.value_or(Size{800, 600})) {
  note_url(options_.url);
}

void HeadlessWindow::record(std::string call) {
  std::lock_guard lock(mutex_);
  calls_.push_back(std::move(call));
}

void HeadlessWindow::show() {
  visible_ = true;
  record("show");
}
void HeadlessWindow::hide() {
  visible_ = false;
  record("hide");
}
void HeadlessWindow::focus() {
  focused_ = true;
  record("focus");
  note_event(WindowEvent::focused);
}
void HeadlessWindow::close() {
  record("close");
  note_event(WindowEvent::closed);
  app_.forget_window(options_.label);
}
void HeadlessWindow::set_size(Size size) {
  size_ = size;
  record("set_size " + std::to_string(size.width) + "x" + std::to_string(size.height));
}
void HeadlessWindow::center() { record("center"); }
void HeadlessWindow::maximize() {
  maximized_ = true;
  record("maximize");
}
void HeadlessWindow::unmaximize() {
  maximized_ = false;
  record("unmaximize");
}
void HeadlessWindow::minimize() {
  minimized_ = true;
  record("minimize");
}
void HeadlessWindow::set_fullscreen(bool on) {
  fullscreen_ = on;
  record(std::string("set_fullscreen ") + (on ? "true" : "false"));
}
void HeadlessWindow::set_always_on_top(bool on) {
  always_on_top_ = on;
  record(std::string("set_always_on_top ") + (on ? "true" : "false"));
}
void HeadlessWindow::set_decorations(bool on) {
  decorations_ = on;
  record(std::string("set_decorations ") + (on ? "true" : "false"));
}
void HeadlessWindow::toggle_maximize() {
  maximized_ = !maximized_;
  record("toggle_maximize");
}
void HeadlessWindow::navigate(const std::string& url) {
  listeners().leave_documents();
  note_url(url);
  record("navigate " + url);
}
void HeadlessWindow::eval(const std::string& script) { record("eval " + script); }
void HeadlessWindow::deliver_event(const std::string& document, const std::string& event,
                                   const EventPayload& payload) {
  std::lock_guard lock(mutex_);
  events_.push_back({document, event, payload});
}
void HeadlessWindow::clear_browsing_data(std::function<void()> done) {
  record("clear_browsing_data");
  done();
}

// Unmoved at the origin, one pixel per point, on no display.
WindowFacts HeadlessWindow::facts() const {
  WindowFacts facts;
  facts.title = options_.title;
  facts.inner_size = size_;
  facts.outer_size = size_;
  facts.is_fullscreen = fullscreen_;
  facts.is_minimized = minimized_;
  facts.is_maximized = maximized_;
  facts.is_focused = focused_;
  facts.is_decorated = decorations_;
  facts.is_resizable = options_.resizable;
  facts.is_maximizable = options_.resizable;
  facts.is_visible = visible_;
  facts.is_always_on_top = always_on_top_;
  return facts;
}

std::vector<std::string> HeadlessWindow::calls() const {
  std::lock_guard lock(mutex_);
  return calls_;
}

std::vector<DeliveredEvent> HeadlessWindow::events() const {
  std::lock_guard lock(mutex_);
  return events_;
}

HeadlessBackend::HeadlessBackend() : loop_thread_(std::this_thread::get_id()) {}

Result<std::shared_ptr<WindowImpl>> HeadlessBackend::create_window(App& app,
                                                                   const WindowOptions& options) {
  return std::make_shared<HeadlessWindow>(app, options);
}

void HeadlessBackend::post(std::function<void()> work) {
  {
    std::lock_guard lock(mutex_);
    queue_.push_back(std::move(work));
  }
  wake_.notify_all();
}

bool HeadlessBackend::on_loop_thread() const {
  std::lock_guard lock(mutex_);
  return std::this_thread::get_id() == loop_thread_;
}

int HeadlessBackend::run(App&, std::function<void()> setup) {
  {
    std::lock_guard lock(mutex_);
    loop_thread_ = std::this_thread::get_id();
    running_ = true;
    exit_requested_ = false;
  }
  setup();
  std::unique_lock lock(mutex_);
  while (!exit_requested_) {
    wake_.wait(lock, [this] { return exit_requested_ || !queue_.empty(); });
    while (!queue_.empty() && !exit_requested_) {
      auto work = std::move(queue_.front());
      queue_.pop_front();
      lock.unlock();
      work();
      lock.lock();
    }
  }
  running_ = false;
  return exit_code_;
}

bool HeadlessBackend::request_exit(int code) {
  {
    std::lock_guard lock(mutex_);
    ++exit_requests_;
    if (!running_) return false;
    exit_requested_ = true;
    exit_code_ = code;
  }
  wake_.notify_all();
  return true;
}

void HeadlessBackend::run_pending() {
  for (;;) {
    std::function<void()> work;
    {
      std::lock_guard lock(mutex_);
      if (queue_.empty()) return;
      work = std::move(queue_.front());
      queue_.pop_front();
    }
    work();
  }
}

bool HeadlessBackend::run_pending_for(double seconds) {
  {
    std::unique_lock lock(mutex_);
    if (!wake_.wait_for(lock, std::chrono::duration<double>(seconds),
                        [this] { return !queue_.empty(); }))
      return false;
  }
  run_pending();
  return true;
}

int HeadlessBackend::exit_requests() const {
  std::lock_guard lock(mutex_);
  return exit_requests_;
}

int HeadlessBackend::last_exit_code() const {
  std::lock_guard lock(mutex_);
  return exit_code_;
}

Invoke direct_invoke(App& app, std::string command, nlohmann::json args, std::string window) {
  Invoke invoke;
  invoke.command = std::move(command);
  invoke.args = std::move(args);
  invoke.webview_label = window;
  invoke.window_label = std::move(window);
  invoke.app = &app;
  return invoke;
}

CommandResult call_from_page(App& app, HeadlessBackend& backend, PageCall call) {
  auto answer = std::make_shared<std::promise<CommandResult>>();
  std::future<CommandResult> done = answer->get_future();
  Invoke invoke;
  invoke.command = std::move(call.command);
  invoke.args = std::move(call.args);
  invoke.window_label = call.window_label;
  invoke.webview_label = std::move(call.window_label);
  invoke.page_url = std::move(call.page_url);
  invoke.document = std::move(call.document);
  // Answers from task threads hop to the loop, as the real backend does,
  // and arrive as the page holds them once they have travelled as text.
  invoke.resolver = Resolver([answer, &backend](CommandResult result) {
    if (result) result = plain_json(*result);
    backend.post(
        [answer, result = std::move(result)]() mutable { answer->set_value(std::move(result)); });
  });
  app.handle_invoke(std::move(invoke));
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (done.wait_for(std::chrono::seconds(0)) != std::future_status::ready) {
    if (std::chrono::steady_clock::now() > deadline) return fail("no answer within 10 s");
    backend.run_pending_for(0.05);
  }
  return done.get();
}

CommandResult listen_from_page(App& app, HeadlessBackend& backend, std::string event,
                               PageCall call) {
  call.command = "plugin:event|listen";
  call.args = {{"event", std::move(event)}, {"handler", 0}};
  return call_from_page(app, backend, std::move(call));
}

HeadlessWindow& headless(Window& window) { return static_cast<HeadlessWindow&>(window.impl()); }

}  // namespace fw
