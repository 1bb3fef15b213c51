// What a windowing backend (GTK + WebKitGTK here, a headless one for tests)
// gives the framework core.
#pragma once

#include <functional>
#include <memory>

#include "framework/core/result.hpp"
#include "framework/core/window.hpp"

namespace fw {

class App;

class Backend {
 public:
  virtual ~Backend() = default;

  // Builds a window with its webview; called on the event-loop thread.
  virtual Result<std::shared_ptr<WindowImpl>> create_window(App& app,
                                                            const WindowOptions& options) = 0;

  // Queues `work` to run on the event-loop thread; callable from any thread.
  virtual void post(std::function<void()> work) = 0;
  virtual bool on_loop_thread() const = 0;

  // Runs `setup` on the event-loop thread, then the loop until an exit is
  // requested; answers the exit code.
  virtual int run(App& app, std::function<void()> setup) = 0;

  // Asks the running loop to end with `code`; false when no loop runs.
  virtual bool request_exit(int code) = 0;
};

}  // namespace fw
