// The GTK backend's event loop and window lifetimes with real GTK windows
// (CTest runs this binary under xvfb-run).
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "framework/core/app.hpp"
#include "framework/gtk/gtk_backend.hpp"

namespace {

fw::WindowOptions blank_window(std::string label) {
  fw::WindowOptions options;
  options.label = std::move(label);
  options.url = "about:blank";
  return options;
}

TEST(GtkBackendLoop, work_posted_from_other_threads_runs_on_the_loop_and_ends_it) {
  fw::App app(fw::AppDescription{}, fw::make_gtk_backend({}));
  std::atomic<bool> ran_on_loop{false};
  std::thread worker;
  const int code = app.run([&](fw::App& app) {
    worker = std::thread([&] {
      app.post([&] {
        ran_on_loop = app.on_loop_thread();
        EXPECT_TRUE(app.request_exit(7));
      });
    });
  });
  // The thread uses `app` by reference, so it has to end before `app` does; a std::thread
  // destroyed while still joinable would also terminate the process.
  worker.join();
  EXPECT_EQ(code, 7);
  EXPECT_TRUE(ran_on_loop);
  EXPECT_FALSE(app.request_exit(1)) << "no loop runs any more";
}

TEST(GtkBackendLoop, closing_the_last_window_ends_the_loop) {
  fw::App app(fw::AppDescription{}, fw::make_gtk_backend({}));
  bool closed_event = false;
  const int code = app.run([&](fw::App& app) {
    auto window = app.create_window(blank_window("main"));
    ASSERT_TRUE(window) << window.error();
    (*window)->on_event([&](fw::WindowEvent event) {
      if (event == fw::WindowEvent::closed) closed_event = true;
    });
    (*window)->close();
  });
  // Nothing here calls request_exit, so the 0 comes from the loop ending by itself once its only
  // window has closed.
  EXPECT_EQ(code, 0);
  EXPECT_TRUE(closed_event);
  // The application has also forgotten the label, not merely closed the window.
  EXPECT_EQ(app.window("main"), nullptr);
}

TEST(GtkBackendLoop, a_window_handle_kept_past_the_application_is_let_go_safely) {
  // As a thread of the program may keep its window until the process ends.
  std::shared_ptr<fw::Window> kept;
  {
    fw::App app(fw::AppDescription{}, fw::make_gtk_backend({}));
    const int code = app.run([&](fw::App& app) {
      auto window = app.create_window(blank_window("main"));
      ASSERT_TRUE(window) << window.error();
      // Copies the shared pointer out of the callback, so the handle outlives `app`, which ends
      // with the enclosing block. The reset() after that block then drops this handle with no
      // application left.
      kept = *window;
      app.request_exit(3);
    });
    EXPECT_EQ(code, 3);
  }
  kept.reset();
  SUCCEED();
}

TEST(GtkBackendLoop, windows_need_a_running_loop_and_a_label) {
  fw::App app(fw::AppDescription{}, fw::make_gtk_backend({}));
  // run() has not begun yet, so the request must come back as an error result instead of a window.
  EXPECT_FALSE(app.create_window(blank_window("early")));
  app.run([&](fw::App& app) {
    EXPECT_FALSE(app.create_window(blank_window("")));
    app.request_exit(0);
  });
}

}  // namespace
