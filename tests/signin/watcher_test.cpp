/*
 * Exercises the sign-out check against a headless window. A test writes a number to the
 * signed-out-at file, sets the check going by a direct call, a window event or a thread, and
 * compares the calls the window recorded. A check that acts clears the browsing data first and
 * then navigates to the start address; the number it acted on is kept behind
 * last_seen_signout_at(), outside the fixture.
 */
#include <thread>

#include "src/signin/enabled.hpp"
#include "src/signin/signin_commands.hpp"
#include "tests/signin/signin_fixture.hpp"
#include "tests/support/temp_folder.hpp"

namespace {

using namespace kelmo::signin::testing;
using namespace std::chrono_literals;
using testing::internal::CaptureStderr;
using testing::internal::GetCapturedStderr;

const std::string start = "https://app.kelmo.io/app/file-manager?standalone=1";

class SignoutWatcher : public SigninTest {
 protected:
  void SetUp() override {
    SigninTest::SetUp();
    main_ = app_.open("main", "app://localhost/index.html");
  }
  void mark(std::int64_t value) {
    kelmo::testing::write_file(dir() / "signed-out-at", std::to_string(value));
  }
  std::vector<std::string> calls() { return fw::headless(*main_).calls(); }

  HeadlessApp app_;
  std::shared_ptr<fw::Window> main_;
};

TEST_F(SignoutWatcher, acts_only_on_a_strictly_newer_marker) {
  // Fixes the baseline at 100, so that a marker of 100 is equal and does nothing while 101 is
  // newer and acts.
  kelmo::signin::last_seen_signout_at().exchange(100);
  mark(100);
  EXPECT_TRUE(kelmo::signin::handle_signed_out_elsewhere(main_, start));
  EXPECT_TRUE(calls().empty());

  mark(101);
  CaptureStderr();
  EXPECT_TRUE(kelmo::signin::handle_signed_out_elsewhere(main_, start));
  EXPECT_EQ(GetCapturedStderr(),
            "[kelmo-signin] signed out elsewhere: clearing this app's cookies and showing the "
            "sign-in wall\n");
  EXPECT_EQ(calls(), (std::vector<std::string>{"clear_browsing_data", "navigate " + start}));
  EXPECT_EQ(kelmo::signin::last_seen_signout_at().load(), 101);

  // The marker still holds 101, now also the last seen value, so the count stays at two: one
  // sign-out acts once.
  EXPECT_TRUE(kelmo::signin::handle_signed_out_elsewhere(main_, start));
  EXPECT_EQ(calls().size(), 2u);
}

TEST_F(SignoutWatcher, marker_that_is_no_number_never_acts) {
  kelmo::testing::write_file(dir() / "signed-out-at", "soon");
  // True means the watch goes on, even when there was nothing to act on.
  EXPECT_TRUE(kelmo::signin::handle_signed_out_elsewhere(main_, start));
  EXPECT_TRUE(calls().empty());
}

TEST_F(SignoutWatcher, address_that_does_not_parse_only_clears) {
  mark(5);
  EXPECT_TRUE(kelmo::signin::handle_signed_out_elsewhere(main_, "not an address"));
  EXPECT_EQ(calls(), std::vector<std::string>{"clear_browsing_data"});
}

TEST_F(SignoutWatcher, closed_window_ends_the_watch) {
  main_->close();
  EXPECT_FALSE(kelmo::signin::handle_signed_out_elsewhere(main_, start));
}

TEST_F(SignoutWatcher, focus_gained_checks_and_other_events_do_not) {
  mark(9);
  kelmo::signin::on_focus_signout_check(main_, start, fw::WindowEvent::blurred);
  EXPECT_TRUE(calls().empty());
  kelmo::signin::on_focus_signout_check(main_, start, fw::WindowEvent::focused);
  EXPECT_EQ(calls().size(), 2u);
}

TEST_F(SignoutWatcher, installed_handler_runs_when_the_main_window_gains_focus) {
  kelmo::signin::start_signout_watch(main_, start);
  mark(3);
  main_->focus();  // the headless window reports focus gained
  const auto seen = calls();
  // The call recorded ahead of the sign-out's two makes three, so those are looked up at indexes 1
  // and 2.
  ASSERT_EQ(seen.size(), 3u);
  EXPECT_EQ(seen[1], "clear_browsing_data");
  EXPECT_EQ(seen[2], "navigate " + start);
  main_->close();
}

TEST_F(SignoutWatcher, thread_notices_within_a_period_and_ends_with_the_window) {
  std::thread watcher(kelmo::signin::signout_watch_thread, main_, start, 100ms);
  mark(42);
  // Window operations from the thread are posted to the loop: run it.
  const auto deadline = std::chrono::steady_clock::now() + 3s;
  while (calls().size() < 2 && std::chrono::steady_clock::now() < deadline) {
    app_.backend->run_pending_for(0.05);
  }
  EXPECT_EQ(calls(), (std::vector<std::string>{"clear_browsing_data", "navigate " + start}));
  // Closing has to come before the join, since the closed window is what ends the thread.
  main_->close();
  watcher.join();  // ends at its next check
}

}  // namespace
