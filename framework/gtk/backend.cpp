/*
 * Runs the GTK main loop and brings work from other threads onto it. post queues a function under
 * the mutex, and run_queued later calls it from an idle source on the loop. run makes the web
 * context that create_window needs, and exit requests travel through the same queue.
 */
#include "framework/gtk/backend.hpp"

#include <gtk/gtk.h>

#include <cstdio>

#include "framework/gtk/window.hpp"

namespace fw {

std::unique_ptr<Backend> make_gtk_backend(GtkBackendOptions options) {
  return std::make_unique<gtk::GtkBackend>(std::move(options));
}

bool take_automation_switch(std::vector<std::string>& args) {
  const auto removed = std::erase(args, std::string(automation_switch));
  return removed > 0;
}

}  // namespace fw

namespace fw::gtk {

GtkBackend::GtkBackend(GtkBackendOptions options)
    : options_(std::move(options)), loop_thread_(std::this_thread::get_id()) {}

GtkBackend::~GtkBackend() = default;

void GtkBackend::start_context() {
  // An existing context is kept, so the scheme and automation are set up on it once.
  if (context_) return;
  context_.reset(webkit_web_context_new());
  register_local_scheme(*this);
  if (options_.automation) enable_automation(*this);
}

Result<std::shared_ptr<WindowImpl>> GtkBackend::create_window(App& app,
                                                              const WindowOptions& options) {
  if (!context_) return fail("windows can only be made once the event loop runs");
  FW_TRY(window, WebWindow::create(*this, app, options));
  return std::shared_ptr<WindowImpl>(std::move(window));
}

void GtkBackend::post(std::function<void()> work) {
  bool schedule = false;
  {
    std::lock_guard lock(mutex_);
    queue_.push_back(std::move(work));
    // Of three posts made before a drain, the first alone adds an idle source.
    schedule = !drain_scheduled_;
    drain_scheduled_ = true;
  }
  // One idle source drains everything queued meanwhile, so a burst of
  // answers from task threads costs one wake-up of the loop.
  if (schedule) g_idle_add_full(G_PRIORITY_DEFAULT, run_queued, this, nullptr);
}

gboolean GtkBackend::run_queued(gpointer data) {
  auto* self = static_cast<GtkBackend*>(data);
  std::deque<std::function<void()>> batch;
  {
    std::lock_guard lock(self->mutex_);
    // Taking the batch and clearing the flag under one lock lets work run unlocked: whatever it
    // posts goes to a fresh drain instead of deadlocking or being missed.
    batch.swap(self->queue_);
    self->drain_scheduled_ = false;
  }
  for (auto& work : batch) work();
  return G_SOURCE_REMOVE;
}

bool GtkBackend::on_loop_thread() const {
  return std::this_thread::get_id() == loop_thread_.load();
}

int GtkBackend::run(App& app, std::function<void()> setup) {
  app_ = &app;
  loop_thread_ = std::this_thread::get_id();
  if (!gtk_init_check(nullptr, nullptr)) {
    std::fputs("cannot open the display: is DISPLAY set?\n", stderr);
    return 1;
  }
  start_context();
  running_ = true;
  exit_code_ = 0;
  // The context and running_ are ready by now, so setup can create windows and request an exit.
  setup();
  if (running_) gtk_main();
  running_ = false;
  // Work posted after the loop ended would never run; drop it here, on the
  // loop thread, so nothing it holds is released elsewhere later.
  std::deque<std::function<void()>> left;
  {
    std::lock_guard lock(mutex_);
    left.swap(queue_);
  }
  return exit_code_;
}

bool GtkBackend::request_exit(int code) {
  if (!running_) return false;
  post([this, code] {
    // Several requests can be queued while running_ is still true; the first to run wins. After
    // codes 3 and 0, run returns 3 and the loop is quit once.
    if (!running_) return;
    exit_code_ = code;
    running_ = false;
    gtk_main_quit();
  });
  return true;
}

void GtkBackend::window_closed() {
  if (--open_windows_ == 0 && options_.exit_when_last_window_closes) request_exit(0);
}

}  // namespace fw::gtk
