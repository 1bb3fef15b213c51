/*
 * Ties the application together: it owns the backend, the task runtime, the managed states and the
 * windows, and routes each call from a page. One mutex guards the state and window maps, and is
 * held only to read or change them, not while windows, states or the backend are at work. Windows
 * are created on the loop thread, and a call has to pass admission before any command sees it.
 */
#include "framework/core/app.hpp"

#include <future>

#include "framework/core/core_commands.hpp"

namespace fw {

App::App(AppDescription description, std::unique_ptr<Backend> backend)
    : description_(std::move(description)),
      backend_(std::move(backend)),
      runtime_(std::make_unique<TaskRuntime>()) {}

App::~App() {
  // Tasks may still use windows and states; end them before anything else.
  runtime_.reset();
  // States next: their threads (terminal readers, samplers) may still emit
  // to windows, which must outlive them.
  std::map<std::type_index, std::shared_ptr<void>> states;
  {
    // The states are moved out under the lock but destroyed after it is released: a thread they
    // wait for may be inside emit(), which needs the mutex to list the windows.
    std::lock_guard lock(mutex_);
    states.swap(states_);
  }
  states.clear();
}

std::string App::missing_state_text(std::string_view command, std::string_view arg_name) {
  return "command " + std::string(command) + " needs the state `" + std::string(arg_name) +
         "`, which the application does not manage";
}

std::string App::not_found_text(std::string_view command) {
  return "Command " + std::string(command) + " not found";
}

bool App::manage_erased(std::type_index type, std::shared_ptr<void> state) {
  std::lock_guard lock(mutex_);
  // The first state of a type stays: a second one is not stored, and the answer is false.
  return states_.emplace(type, std::move(state)).second;
}

std::shared_ptr<void> App::find_state(std::type_index type) const {
  std::lock_guard lock(mutex_);
  auto it = states_.find(type);
  return it == states_.end() ? nullptr : it->second;
}

Result<std::shared_ptr<Window>> App::create_window_on_loop(const WindowOptions& options) {
  {
    // The lock ends before the backend is called, as the backend receives this App and may call
    // methods that lock the same mutex.
    std::lock_guard lock(mutex_);
    if (windows_.contains(options.label))
      return fail("a window labelled " + options.label + " already exists");
  }
  FW_TRY(impl, backend_->create_window(*this, options));
  auto window = std::make_shared<Window>(options.label, std::move(impl), *backend_);
  std::lock_guard lock(mutex_);
  windows_.insert_or_assign(options.label, window);
  return window;
}

Result<std::shared_ptr<Window>> App::create_window(WindowOptions options) {
  // Waiting below on the loop thread would block the very thread that has to run the posted task,
  // so there the window is made directly.
  if (backend_->on_loop_thread()) return create_window_on_loop(options);
  auto done = std::make_shared<std::promise<Result<std::shared_ptr<Window>>>>();
  auto answer = done->get_future();
  backend_->post([this, done, options = std::move(options)] {
    done->set_value(create_window_on_loop(options));
  });
  return answer.get();
}

std::shared_ptr<Window> App::window(std::string_view label) const {
  std::lock_guard lock(mutex_);
  auto it = windows_.find(label);
  return it == windows_.end() ? nullptr : it->second;
}

std::vector<std::shared_ptr<Window>> App::windows() const {
  std::lock_guard lock(mutex_);
  std::vector<std::shared_ptr<Window>> list;
  for (const auto& [label, window] : windows_) list.push_back(window);
  return list;
}

void App::forget_window(std::string_view label) {
  std::lock_guard lock(mutex_);
  auto it = windows_.find(label);
  if (it != windows_.end()) windows_.erase(it);
}

void App::emit(std::string_view event, const EventPayload& payload) {
  // Goes over a copy of the list, so a window may be forgotten or added meanwhile, and each stays
  // alive until its turn is over.
  for (const auto& window : windows()) window->emit(std::string(event), payload);
}

bool App::emit_to(std::string_view label, std::string_view event, const EventPayload& payload) {
  auto target = window(label);
  if (!target) return false;
  target->emit(std::string(event), payload);
  return true;
}

int App::run(std::function<void(App&)> setup) {
  return backend_->run(*this, [this, setup = std::move(setup)] {
    if (setup) setup(*this);
  });
}

void App::handle_invoke(Invoke invoke) {
  invoke.app = this;
  const Caller caller{invoke.command, invoke.window_label, invoke.webview_label, invoke.page_url};
  // Admission comes before any lookup, so a caller without the grant gets the same refusal whether
  // or not the command exists.
  if (!admits(description_.capability, caller)) {
    invoke.resolver.reject(not_allowed_text(invoke.command));
    return;
  }
  // A command with the core prefix is answered here and never reaches the dispatcher, even when no
  // core command matches.
  if (invoke.command.starts_with(core_command_prefix)) {
    invoke.resolver.answer(run_core_command(*this, invoke));
    return;
  }
  // True means the dispatcher has taken the call and its answer; only false, or no dispatcher at
  // all, leads to the not-found text.
  if (dispatcher_ && dispatcher_(invoke)) return;
  invoke.resolver.reject(not_found_text(invoke.command));
}

}  // namespace fw
