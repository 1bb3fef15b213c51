/*
 * Tests the two command-line switches in-process, with string streams in place of the console.
 * Each test runs run_signin_switch through run_switch and compares the exit code, both outputs,
 * the vault entry, the marker file and the logout requests. Reading the state changes nothing,
 * while signing out takes the lock, logs out on the web if there is a valid record, deletes the
 * entry and moves the marker on. Both use the same sign-in setup as the commands, so the fixture's
 * folder and entry apply here as well.
 */
#include <sstream>

#include "platform/secret_store.hpp"
#include "shared-signin/src/folder.hpp"
#include "shared-signin/src/lock.hpp"
#include "src/signin/switches.hpp"
#include "tests/signin/signin_fixture.hpp"

namespace {

using namespace kelmo::signin::testing;
using nlohmann::json;

// An empty exit code means that no switch was given and the program should start as usual; 0 and 2
// are the codes for done and failed.
struct SwitchRun {
  std::optional<int> exit_code;
  std::string out, err;
};

SwitchRun run_switch(std::vector<std::string> arguments) {
  std::ostringstream out, err;
  SwitchRun run;
  run.exit_code = kelmo::signin::run_signin_switch(arguments, out, err);
  run.out = out.str();
  run.err = err.str();
  return run;
}

using SigninSwitches = SigninTest;

// Matching is exact: a value after "=", capitals, a prefix or a trailing space each make it an
// ordinary argument. A looser match could sign a user out by accident.
TEST_F(SigninSwitches, only_exact_switches_count) {
  for (const std::vector<std::string>& arguments : {std::vector<std::string>{"prog"},
                                                    {"prog", "--kelmo-signout=1"},
                                                    {"prog", "--KELMO-SIGNOUT"},
                                                    {"prog", "x--kelmo-signin-state"},
                                                    {"prog", "--kelmo-signin-state "}}) {
    EXPECT_FALSE(run_switch(arguments).exit_code) << arguments.back();
  }
}

TEST_F(SigninSwitches, state_prints_signed_in_or_out) {
  auto run = run_switch({"prog", "--kelmo-signin-state"});
  EXPECT_EQ(run.exit_code, 0);
  EXPECT_EQ(run.out, "shared sign-in: signed out\n");

  store_record(sample_record());
  run = run_switch({"prog", "--kelmo-signin-state"});
  EXPECT_EQ(run.exit_code, 0);
  EXPECT_EQ(run.out, "shared sign-in: signed in\n");
  EXPECT_TRUE(run.err.empty());
  EXPECT_TRUE(server().requests().empty());
}

TEST_F(SigninSwitches, state_with_an_unreadable_store_reads_signed_out) {
  // Writes bytes that are not valid UTF-8 straight into the entry, past the record code, which
  // would not produce them.
  ASSERT_TRUE(platform::secret_store({names().service, names().user}, "x", "\xFF\xFE"));
  // The switch stands first here, where the program's name usually is, and still counts: the whole
  // list is searched.
  const auto run = run_switch({"--kelmo-signin-state", "prog"});
  EXPECT_EQ(run.exit_code, 0);
  EXPECT_EQ(run.out, "shared sign-in: signed out\n");
}

// With both switches given, the harmless one runs even though the sign-out comes first. The
// missing marker file shows that the sign-out did not even begin.
TEST_F(SigninSwitches, state_wins_over_sign_out_and_touches_nothing) {
  store_record(sample_record());
  set_env("KELMO_SHARED_SIGNIN", "0");  // the switches ignore it
  const auto run = run_switch({"prog", "--kelmo-signout", "--kelmo-signin-state"});
  EXPECT_EQ(run.exit_code, 0);
  EXPECT_EQ(run.out, "shared sign-in: signed in\n");
  EXPECT_EQ(stored_record(), sample_record());
  EXPECT_FALSE(std::filesystem::exists(dir() / "signed-out-at"));
}

TEST_F(SigninSwitches, sign_out_logs_out_removes_the_record_and_advances_the_marker) {
  store_record(sample_record());
  server().answer("/api/auth/logout", RouteAnswer{200, "{}"});
  // Taken before the run, so that the marker can be shown to come from this sign-out.
  const auto before = kelmo::shared_signin::now_ms();
  auto run = run_switch({"prog", "https://app.kelmo.io/x", "--kelmo-signout"});
  EXPECT_EQ(run.exit_code, 0);
  EXPECT_EQ(run.out, "shared sign-in: signed out (record removed)\n");
  EXPECT_FALSE(stored_record());
  const auto first_marker = kelmo::shared_signin::read_signed_out_at(dir());
  EXPECT_GE(first_marker, before);
  const auto logouts = server().requests_to("/api/auth/logout");
  ASSERT_EQ(logouts.size(), 1u);
  // "everywhere" asks the web API to end the user's other sessions too, not just the one behind
  // this refresh token.
  EXPECT_EQ(logouts[0].body, R"({"everywhere":true,"refreshToken":"stored-refresh-token-1"})");
  EXPECT_FALSE(std::filesystem::exists(dir() / "device.lock"));

  run = run_switch({"--kelmo-signout"});
  EXPECT_EQ(run.exit_code, 0);
  EXPECT_EQ(run.out, "shared sign-in: signed out (no record)\n");
  // A sign-out without a record still moves the marker on, strictly past the first one, so other
  // apps that compare it with their last seen time notice it.
  EXPECT_GT(kelmo::shared_signin::read_signed_out_at(dir()), first_marker);
  EXPECT_EQ(server().requests_to("/api/auth/logout").size(), 1u);  // no record, no call
}

// An entry that does not load as a record has no token to trust for a logout, so no request is
// made. It is reported as "no record", but it must still go.
TEST_F(SigninSwitches, sign_out_of_an_invalid_entry_makes_no_call_but_deletes_it) {
  store_text(R"({"v":2,"user_id":"u","refresh_token":"abcdefghijklmnop"})");
  const auto run = run_switch({"--kelmo-signout"});
  EXPECT_EQ(run.exit_code, 0);
  EXPECT_EQ(run.out, "shared sign-in: signed out (no record)\n");
  EXPECT_TRUE(server().requests().empty());
  // Looks at the raw entry, because stored_record gives nullopt for an invalid entry as well and
  // could not show that it was deleted.
  EXPECT_EQ(platform::secret_lookup({names().service, names().user}).value(), std::nullopt);
  EXPECT_GT(kelmo::shared_signin::read_signed_out_at(dir()), 0);
}

TEST_F(SigninSwitches, sign_out_goes_on_when_the_web_api_is_unreachable) {
  // Works on a copy of the current setup and changes just the origin, to a port where nothing
  // listens. The next SetUp installs a new setup, so nothing has to be put back.
  auto setup = kelmo::signin::signin_setup();
  setup.origin = "https://127.0.0.1:" + std::to_string(closed_port());
  kelmo::signin::set_signin_setup(setup);
  store_record(sample_record());
  // The local sign-out does not depend on the web call: the record is removed and the exit code
  // stays 0 although the logout cannot be delivered.
  const auto run = run_switch({"--kelmo-signout"});
  EXPECT_EQ(run.exit_code, 0);
  EXPECT_EQ(run.out, "shared sign-in: signed out (record removed)\n");
  EXPECT_FALSE(stored_record());
}

TEST_F(SigninSwitches, sign_out_while_another_app_holds_the_lock_is_busy) {
  store_record(sample_record());
  auto held = kelmo::shared_signin::acquire_device_lock(dir(), std::chrono::seconds(1));
  ASSERT_TRUE(held);
  const auto run = run_switch({"--kelmo-signout"});
  // Busy is a failure with code 2 and a line on the error stream, and it comes before any change:
  // neither the record nor the marker is touched.
  EXPECT_EQ(run.exit_code, 2);
  EXPECT_TRUE(run.out.empty());
  EXPECT_EQ(run.err, "shared sign-in: sign-out failed (busy)\n");
  EXPECT_EQ(stored_record(), sample_record());
  EXPECT_FALSE(std::filesystem::exists(dir() / "signed-out-at"));
}

}  // namespace
