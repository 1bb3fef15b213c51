/*
 * Carries commands from a Window handle on any thread to the WindowImpl on the backend's loop, and
 * reports from the WindowImpl to the registered handlers. Commands go through run_on_loop, which
 * drops them once the window is closed. The URL, the closed flag and the handlers are shared
 * between threads under one mutex, which is released before a handler runs.
 */
#include "framework/core/window.hpp"

#include "framework/core/backend.hpp"

namespace fw {

bool is_local_url(const Url& url) {
  return url.scheme == local_scheme && url.has_authority && url.host == local_host;
}

bool is_local_url(std::string_view url) {
  const std::optional<Url> parsed = parse_url(url);
  return parsed && is_local_url(*parsed);
}

void WindowImpl::deliver_to_listeners(const std::string& event, const EventPayload& payload) {
  for (const std::string& document : listeners_.documents_for(event))
    deliver_event(document, event, payload);
}

std::string WindowImpl::url() const {
  // The string is copied under the lock, so the caller's copy is not touched by a later note_url.
  std::lock_guard lock(mutex_);
  return url_;
}

bool WindowImpl::closed() const {
  std::lock_guard lock(mutex_);
  return closed_;
}

void WindowImpl::add_event_handler(WindowEventHandler handler) {
  std::lock_guard lock(mutex_);
  event_handlers_.push_back(std::move(handler));
}

void WindowImpl::set_navigation_failed_handler(NavigationFailedHandler handler) {
  std::lock_guard lock(mutex_);
  navigation_failed_handler_ = std::move(handler);
}

void WindowImpl::note_url(std::string url) {
  std::lock_guard lock(mutex_);
  url_ = std::move(url);
}

void WindowImpl::note_event(WindowEvent event) {
  std::vector<WindowEventHandler> handlers;
  {
    std::lock_guard lock(mutex_);
    // Set before the handlers run, so a handler for this event already sees closed() as true.
    if (event == WindowEvent::closed) closed_ = true;
    // The copy fixes who is called: a handler added during the event first hears of the next one.
    handlers = event_handlers_;
  }
  // Called outside the lock: a handler may well ask the window for its URL.
  for (const WindowEventHandler& handler : handlers) handler(event);
}

// Passes on the handler's answer, or nothing when no handler is set. The handler is copied and
// called outside the lock, so it may call back into the window.
std::optional<std::string> WindowImpl::note_navigation_failed(const NavigationFailure& failure) {
  NavigationFailedHandler handler;
  {
    std::lock_guard lock(mutex_);
    handler = navigation_failed_handler_;
  }
  if (!handler) return std::nullopt;
  return handler(failure);
}

Window::Window(std::string label, std::shared_ptr<WindowImpl> impl, Backend& backend)
    : label_(std::move(label)), impl_(std::move(impl)), backend_(backend) {}

// The closure shares ownership of the window, so the object lives until the work has run even if
// the handle is gone. closed() is asked when the work runs, not when it is posted, so commands
// still queued at closing do nothing.
void Window::run_on_loop(std::function<void(WindowImpl&)> work) {
  auto run = [impl = impl_, work = std::move(work)] {
    if (!impl->closed()) work(*impl);
  };
  // On the loop thread the work is finished when the call returns; from other threads it is
  // queued.
  if (backend_.on_loop_thread()) {
    run();
  } else {
    backend_.post(std::move(run));
  }
}

void Window::show() {
  run_on_loop([](WindowImpl& w) { w.show(); });
}
void Window::hide() {
  run_on_loop([](WindowImpl& w) { w.hide(); });
}
void Window::focus() {
  run_on_loop([](WindowImpl& w) { w.focus(); });
}
void Window::close() {
  run_on_loop([](WindowImpl& w) { w.close(); });
}
void Window::set_size(Size size) {
  run_on_loop([size](WindowImpl& w) { w.set_size(size); });
}
void Window::center() {
  run_on_loop([](WindowImpl& w) { w.center(); });
}
void Window::maximize() {
  run_on_loop([](WindowImpl& w) { w.maximize(); });
}
void Window::unmaximize() {
  run_on_loop([](WindowImpl& w) { w.unmaximize(); });
}
void Window::minimize() {
  run_on_loop([](WindowImpl& w) { w.minimize(); });
}
void Window::set_fullscreen(bool on) {
  run_on_loop([on](WindowImpl& w) { w.set_fullscreen(on); });
}
void Window::set_always_on_top(bool on) {
  run_on_loop([on](WindowImpl& w) { w.set_always_on_top(on); });
}
void Window::set_decorations(bool on) {
  run_on_loop([on](WindowImpl& w) { w.set_decorations(on); });
}
void Window::toggle_maximize() {
  run_on_loop([](WindowImpl& w) { w.toggle_maximize(); });
}
void Window::navigate(std::string url) {
  run_on_loop([url = std::move(url)](WindowImpl& w) { w.navigate(url); });
}
void Window::eval(std::string script) {
  run_on_loop([script = std::move(script)](WindowImpl& w) { w.eval(script); });
}
void Window::emit(std::string event, EventPayload payload) {
  // The closure owns the event and its payload, as it may run after emit has returned.
  run_on_loop([event = std::move(event), payload = std::move(payload)](WindowImpl& w) {
    w.deliver_to_listeners(event, payload);
  });
}
void Window::clear_browsing_data(std::function<void()> done) {
  run_on_loop([done = std::move(done)](WindowImpl& w) mutable {
    // An empty `done` is replaced by a function that does nothing, so the callee can call it
    // without a test.
    w.clear_browsing_data(done ? std::move(done) : [] {});
  });
}

}  // namespace fw
