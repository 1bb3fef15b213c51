// The two switches through the real program, against the private keyring:
// the entry is the build's own, the sign-in folder a temporary one.
#include <gtest/gtest.h>

#include "shared-signin/src/folder.hpp"
#include "shared-signin/src/lock.hpp"
#include "shared-signin/src/vault.hpp"
#include "tests/shared_signin/support/keyring_session.hpp"
#include "tests/support/child_process.hpp"
#include "tests/support/temp_folder.hpp"

namespace {

using kelmo::testing::ChildOptions;
using kelmo::testing::run_to_end;
using kelmo::testing::RunResult;

// The program uses the build's own entry name rather than one per test, so the entry is cleared
// both before and after each test. Otherwise a record left by one would show up as signed in for
// the next.
class ProgramSwitches : public ::testing::Test {
 protected:
  void SetUp() override { (void)kelmo::shared_signin::vault_clear(names_); }
  void TearDown() override { (void)kelmo::shared_signin::vault_clear(names_); }

  // Puts the program's path in front as argument zero, then runs the child until it ends. The
  // child inherits no fixture state, so the folder reaches it through the environment.
  RunResult run_program(std::vector<std::string> arguments) {
    arguments.insert(arguments.begin(), KELMO_PROGRAM);
    ChildOptions options;
    options.environment = {{"KELMO_SIGNIN_DIR", dir_.path().string()},
                           {"KELMO_SHARED_SIGNIN", "0"}};  // the switches ignore it
    return run_to_end(std::move(arguments), options);
  }
  void store_record() {
    const auto record = kelmo::shared_signin::make_shared_record("user-1", "refresh-token-0001");
    ASSERT_TRUE(kelmo::shared_signin::vault_store(
        names_, kelmo::shared_signin::shared_record_to_json(*record)));
  }
  // Loading can fail, find nothing or find a record; the first two both count as no record here.
  bool has_record() {
    const auto loaded = kelmo::shared_signin::load_shared_record(names_);
    return loaded && loaded->has_value();
  }

  kelmo::testing::TempFolder dir_;
  const kelmo::shared_signin::VaultEntryNames names_ = kelmo::shared_signin::vault_entry_names();
};

TEST_F(ProgramSwitches, state_and_sign_out_from_the_command_line) {
  auto run = run_program({"--kelmo-signin-state"});
  EXPECT_EQ(run.exit_code, 0);
  EXPECT_EQ(run.out, "shared sign-in: signed out\n");

  store_record();
  // Asking for the state wins when both switches are given, whatever their order, so the record
  // survives this run.
  run = run_program({"--kelmo-signout", "--kelmo-signin-state"});
  EXPECT_EQ(run.exit_code, 0);
  EXPECT_EQ(run.out, "shared sign-in: signed in\n");
  EXPECT_TRUE(has_record());

  // The build's web API is out of reach here: the sign-out goes on without it.
  run = run_program({"--kelmo-signout"});
  EXPECT_EQ(run.exit_code, 0);
  EXPECT_EQ(run.out, "shared sign-in: signed out (record removed)\n");
  EXPECT_FALSE(has_record());
  // The marker is written by the child and read here from the same folder; 0 would stand for no
  // marker.
  EXPECT_GT(kelmo::shared_signin::read_signed_out_at(dir_.path()), 0);
}

TEST_F(ProgramSwitches, sign_out_while_the_lock_is_held_fails_busy) {
  store_record();
  // Held by the test process while the child tries to sign out, so this checks the lock between
  // two processes.
  auto held = kelmo::shared_signin::acquire_device_lock(dir_.path(), std::chrono::seconds(1));
  ASSERT_TRUE(held);
  const auto run = run_program({"--kelmo-signout"});
  EXPECT_EQ(run.exit_code, 2);
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(run.err, "shared sign-in: sign-out failed (busy)\n");
  EXPECT_TRUE(has_record());
}

}  // namespace

// The keyring environment has to be registered before the tests run, since the fixture touches the
// vault in SetUp. GoogleTest takes ownership of it and deletes it. With a main of its own, this
// test cannot share a binary with signin_fixture.cpp, which defines one too.
int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  ::testing::AddGlobalTestEnvironment(new kelmo::shared_signin::testing::KeyringEnvironment());
  return RUN_ALL_TESTS();
}
