/*
 * Exercises the App on a headless backend: managed state, windows and their labels, events, exit
 * and background tasks. The fixture hands the backend to the App and keeps a plain pointer to it,
 * so that a test can play the event loop on its own thread. Window calls from other threads wait
 * until the test pumps the loop with run_pending or run_pending_for, so such tests act, pump, and
 * then read what the headless window recorded. Events are read after pumping as well.
 */
#include "framework/core/app.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "framework/headless/backend.hpp"
#include "tests/support/eventually.hpp"

namespace fw {
namespace {

struct Counter {
  int value = 0;
};

class AppTest : public ::testing::Test {
 protected:
  AppTest() {
    auto owned = std::make_unique<HeadlessBackend>();
    // Taken before the move, after which `owned` is null. The App owns the backend, so this
    // pointer must not be used once `app` is gone.
    backend = owned.get();
    AppDescription description;
    description.config.product_name = "Test-app";
    app = std::make_unique<App>(std::move(description), std::move(owned));
  }

  static WindowOptions labelled(std::string label) {
    WindowOptions options;
    options.label = std::move(label);
    options.url = "app://localhost/index.html";
    return options;
  }
  std::shared_ptr<Window> open(std::string label) {
    // Needs a label that is still free, because the result is dereferenced directly. The test for
    // a label already taken calls create_window itself.
    return *app->create_window(labelled(std::move(label)));
  }

  HeadlessBackend* backend = nullptr;
  std::unique_ptr<App> app;
};

TEST_F(AppTest, managing_a_type_twice_keeps_the_first_state) {
  auto first = std::make_shared<Counter>(Counter{1});
  EXPECT_TRUE(app->manage(first));
  // State is kept by its type, so a second Counter is refused and the value stays 1.
  EXPECT_FALSE(app->manage(std::make_shared<Counter>(Counter{2})));
  EXPECT_EQ(app->try_state<Counter>()->value, 1);
}

TEST_F(AppTest, a_state_that_was_never_managed_is_refused_naming_argument_and_command) {
  Invoke invoke;
  invoke.command = "kelmo_update_chunk";
  // The Counter is looked up by type; "slot" is there for the refusal, which names it together
  // with the command.
  const auto state = app->state<Counter>(invoke, "slot");
  ASSERT_FALSE(state);
  EXPECT_EQ(
      state.error(),
      "command kelmo_update_chunk needs the state `slot`, which the application does not manage");
}

TEST_F(AppTest, windows_are_found_by_label_and_forgotten_when_closed) {
  auto main = open("main");
  EXPECT_EQ(app->window("main"), main);
  EXPECT_EQ(app->window("splash"), nullptr);
  EXPECT_FALSE(app->create_window(labelled("main")));
  main->close();
  EXPECT_EQ(app->window("main"), nullptr);
  // The test's own shared pointer keeps the window object alive after the App has forgotten it, so
  // it can still be asked.
  EXPECT_TRUE(main->closed());
}

TEST_F(AppTest, every_event_handler_of_a_window_hears_its_events) {
  auto main = open("main");
  std::vector<std::string> heard;
  main->on_event(
      [&](WindowEvent e) { heard.push_back(e == WindowEvent::focused ? "a:focus" : "a:other"); });
  main->on_event(
      [&](WindowEvent e) { heard.push_back(e == WindowEvent::focused ? "b:focus" : "b:other"); });
  // The handlers run in the order they were added and before focus returns; no pumping is needed
  // on this thread.
  main->focus();
  EXPECT_EQ(heard, (std::vector<std::string>{"a:focus", "b:focus"}));
}

TEST_F(AppTest, window_operations_from_another_thread_run_on_the_loop) {
  auto main = open("main");
  std::thread([main] {
    main->show();
    main->set_size({640, 400});
  }).join();
  // The thread has been joined, so both calls were made already. An empty record therefore means
  // that they are queued, not that they are late.
  EXPECT_TRUE(headless(*main).calls().empty());
  backend->run_pending();
  EXPECT_EQ(headless(*main).calls(), (std::vector<std::string>{"show", "set_size 640x400"}));
}

TEST_F(AppTest, create_window_from_a_task_thread_waits_for_the_loop) {
  std::atomic<bool> created{false};
  // create_window blocks this worker until the loop has made the window, so the test has to pump
  // before it joins. Joining first would wait for ever.
  std::thread worker([&] {
    auto window = app->create_window(labelled("kelmo-game"));
    created = window.has_value();
  });
  while (!created) backend->run_pending_for(0.05);
  worker.join();
  EXPECT_NE(app->window("kelmo-game"), nullptr);
}

TEST_F(AppTest, events_reach_only_the_documents_that_listen_for_them) {
  auto main = open("main");
  auto other = open("private-1");
  auto silent = open("private-2");
  // Listeners belong to a document within a window: "other" has two listening documents, and
  // "silent" has none.
  main->impl().listeners().add("main-page", "pty-exit", 1);
  main->impl().listeners().add("main-page", "pty-data", 2);
  other->impl().listeners().add("other-page", "pty-data", 3);
  other->impl().listeners().add("other-child", "pty-data", 4);
  app->emit("pty-exit", {{"id", 7}});
  app->emit("pty-data", {{"id", 7}, {"data", "a"}});
  // emit_to answers whether a window with that label exists. Its payload "b" must reach both
  // documents of private-1 and not main, which listens for the same event.
  EXPECT_TRUE(app->emit_to("private-1", "pty-data", {{"id", 7}, {"data", "b"}}));
  EXPECT_FALSE(app->emit_to("nowhere", "pty-data", nullptr));
  app->emit("never-listened", nullptr);
  backend->run_pending();

  const auto delivered = [](Window& window) {
    std::vector<std::string> lines;
    for (const auto& [document, event, payload] : headless(window).events())
      lines.push_back(document + " " + event + " " + payload.dump());
    return lines;
  };
  EXPECT_EQ(delivered(*main), (std::vector<std::string>{
                                  R"(main-page pty-exit {"id":7})",
                                  R"(main-page pty-data {"id":7,"data":"a"})",
                              }));
  // Events keep the order they were sent in, and within one event the documents keep the order in
  // which they began to listen.
  EXPECT_EQ(delivered(*other), (std::vector<std::string>{
                                   R"(other-page pty-data {"id":7,"data":"a"})",
                                   R"(other-child pty-data {"id":7,"data":"a"})",
                                   R"(other-page pty-data {"id":7,"data":"b"})",
                                   R"(other-child pty-data {"id":7,"data":"b"})",
                               }));
  EXPECT_TRUE(headless(*silent).events().empty());
}

TEST_F(AppTest, a_new_document_hears_nothing_the_one_before_listened_for) {
  auto main = open("main");
  main->impl().listeners().add("old-page", "pty-data", 1);
  // Navigating replaces the document, so its listener no longer counts although the window is the
  // same.
  main->navigate("https://elsewhere.example/");
  app->emit("pty-data", {{"id", 1}});
  backend->run_pending();
  EXPECT_TRUE(headless(*main).events().empty());
}

TEST_F(AppTest, event_payloads_keep_the_key_order_they_were_written_in) {
  auto main = open("main");
  main->impl().listeners().add("page", "kelmo://update-progress", 1);
  // EventPayload keeps insertion order. A plain nlohmann::json sorts its keys and would give
  // percent, received, total.
  EventPayload payload;
  payload["received"] = 5;
  payload["total"] = 10;
  payload["percent"] = 50;
  app->emit("kelmo://update-progress", payload);
  backend->run_pending();
  ASSERT_EQ(headless(*main).events().size(), 1u);
  EXPECT_EQ(headless(*main).events()[0].payload.dump(),
            R"({"received":5,"total":10,"percent":50})");
}

TEST_F(AppTest, exit_request_needs_a_running_loop) {
  // Before run there is no loop to end, so the request is turned down.
  EXPECT_FALSE(app->request_exit(0));
  // The callback gets the App once run has begun. The task it spawns asks for exit code 3, which
  // run then returns.
  const int code = app->run([](App& a) { a.runtime().spawn([&a] { a.request_exit(3); }); });
  EXPECT_EQ(code, 3);
}

TEST_F(AppTest, tasks_run_on_workers_and_their_blocking_halves_on_the_pool) {
  std::atomic<int> answer{0};
  const auto loop_thread = std::this_thread::get_id();
  app->runtime().spawn([&] {
    // If the blocking half ran on the test's thread it would return 0 and the answer would be 1.
    // That still ends the wait below, and the comparison with 42 then fails.
    const int value = app->runtime().run_blocking(
        [&] { return std::this_thread::get_id() != loop_thread ? 41 : 0; });
    answer = value + 1;
  });
  EXPECT_TRUE(kelmo::testing::eventually([&] { return answer != 0; }));
  EXPECT_EQ(answer, 42);
}

TEST_F(AppTest, a_thousand_concurrent_tasks_are_each_answered_once) {
  std::atomic<int> answered{0};
  for (int i = 0; i < 1000; ++i) {
    Resolver resolver([&](CommandResult) { ++answered; });
    // The task holds its own copy, since the resolver of this pass is gone when the pass ends.
    app->runtime().spawn([resolver]() mutable { resolver.resolve(1); });
  }
  // Waiting for at least 1000 rather than exactly 1000 lets a surplus answer reach the comparison
  // below instead of running out the wait.
  EXPECT_TRUE(kelmo::testing::eventually([&] { return answered >= 1000; }));
  EXPECT_EQ(answered, 1000);
}

}  // namespace
}  // namespace fw
