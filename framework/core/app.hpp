// The application object: the description, managed states by type, windows
// by label, events, the task runtime and the event loop's exit request. It
// also receives every page call and routes it: admission, then the core
// facility or the application's command dispatcher, else "not found".
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include <nlohmann/json.hpp>

#include "framework/core/app_description.hpp"
#include "framework/core/args.hpp"
#include "framework/core/backend.hpp"
#include "framework/core/invoke.hpp"
#include "framework/core/task_runtime.hpp"
#include "framework/core/window.hpp"

namespace fw {

class App {
 public:
  App(AppDescription description, std::unique_ptr<Backend> backend);
  ~App();
  App(const App&) = delete;
  App& operator=(const App&) = delete;

  const AppDescription& description() const { return description_; }
  Backend& backend() { return *backend_; }
  TaskRuntime& runtime() { return *runtime_; }

  // Managed states. Registering a type that is already there keeps the old
  // state and drops the new one (answers false).
  template <class T>
  bool manage(std::shared_ptr<T> state) {
    return manage_erased(std::type_index(typeid(T)), std::move(state));
  }
  template <class T>
  std::shared_ptr<T> try_state() const {
    return std::static_pointer_cast<T>(find_state(std::type_index(typeid(T))));
  }
  // For commands: the state, or the framework's missing-state text naming
  // the argument and the command.
  template <class T>
  Result<std::shared_ptr<T>> state(const Invoke& invoke, std::string_view arg_name) const {
    if (auto found = try_state<T>()) return found;
    return fail(missing_state_text(invoke.command, arg_name));
  }
  static std::string missing_state_text(std::string_view command, std::string_view arg_name);

  // Windows. create_window may be called from any thread; it waits for the
  // event loop when called from elsewhere.
  Result<std::shared_ptr<Window>> create_window(WindowOptions options);
  std::shared_ptr<Window> window(std::string_view label) const;
  std::vector<std::shared_ptr<Window>> windows() const;
  // For backends: the window is gone.
  void forget_window(std::string_view label);

  // Events to pages: to every window, or to the window with `label` (false
  // when there is none).
  void emit(std::string_view event, const EventPayload& payload);
  bool emit_to(std::string_view label, std::string_view event, const EventPayload& payload);

  // The event loop.
  void post(std::function<void()> work) { backend_->post(std::move(work)); }
  bool on_loop_thread() const { return backend_->on_loop_thread(); }
  int run(std::function<void(App&)> setup);
  bool request_exit(int code) { return backend_->request_exit(code); }

  // Page calls.
  void set_command_dispatcher(CommandDispatcher dispatcher) { dispatcher_ = std::move(dispatcher); }
  // Routes one call; called by the backend on the event-loop thread.
  void handle_invoke(Invoke invoke);

  static std::string not_found_text(std::string_view command);

 private:
  bool manage_erased(std::type_index type, std::shared_ptr<void> state);
  std::shared_ptr<void> find_state(std::type_index type) const;
  Result<std::shared_ptr<Window>> create_window_on_loop(const WindowOptions& options);

  AppDescription description_;
  std::unique_ptr<Backend> backend_;
  std::unique_ptr<TaskRuntime> runtime_;
  CommandDispatcher dispatcher_;

  mutable std::mutex mutex_;
  std::map<std::type_index, std::shared_ptr<void>> states_;
  std::map<std::string, std::shared_ptr<Window>, std::less<>> windows_;
};

}  // namespace fw
