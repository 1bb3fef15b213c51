/*
 * Covers the life of the shared sampler: when it is registered with an app, and how its lock
 * behaves. The registration tests compare what the register functions return with what try_state
 * then finds. The lock tests work on a sampler without an app and go through the functions that
 * need it, to show that a failure while it is held shuts out later callers, while a normal release
 * or a competing thread does not.
 */
#include "src/system_monitor/sampler_state.hpp"

#include <gtest/gtest.h>
#include <unistd.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <thread>

#include "framework/headless/backend.hpp"
#include "manifest/generated_context.hpp"
#include "src/system_monitor/process_ending.hpp"
#include "src/system_monitor/process_list.hpp"
#include "src/system_monitor/system_snapshot.hpp"
#include "tests/support/app_build.hpp"
#include "tests/support/child_process.hpp"

namespace kelmo::system_monitor {
namespace {

std::unique_ptr<fw::App> headless_app() {
  return std::make_unique<fw::App>(kelmo::generated_context(nullptr),
                                   std::make_unique<fw::HeadlessBackend>());
}

struct PanelCase {
  std::string panel_url;
  bool registers;
};

class SamplerRegistration : public ::testing::TestWithParam<PanelCase> {};

// The match is a plain, case-sensitive search of the whole address: a query that mentions
// app/system-monitor counts, App/System-Monitor does not.
TEST_P(SamplerRegistration, only_a_panel_naming_the_system_monitor_registers_the_sampler) {
  auto app = headless_app();
  EXPECT_EQ(register_sampler_state_for(*app, GetParam().panel_url), GetParam().registers);
  EXPECT_EQ(app->try_state<SamplerState>() != nullptr, GetParam().registers);
}

INSTANTIATE_TEST_SUITE_P(
    Panels, SamplerRegistration,
    ::testing::Values(PanelCase{"https://kelmo.example/app/system-monitor?standalone=1", true},
                      PanelCase{"https://kelmo.example/x?next=app/system-monitor", true},
                      PanelCase{"https://kelmo.example/App/System-Monitor?standalone=1", false},
                      PanelCase{"https://kelmo.example/app/file-manager?standalone=1", false}));

TEST(SamplerRegistration, a_sampler_already_registered_is_kept) {
  auto app = headless_app();
  const std::string panel = "https://kelmo.example/app/system-monitor";
  ASSERT_TRUE(register_sampler_state_for(*app, panel));
  auto first = app->try_state<SamplerState>();
  EXPECT_FALSE(register_sampler_state_for(*app, panel));
  // Same object as before, so a second call neither replaces the sampler nor drops its counters.
  EXPECT_EQ(app->try_state<SamplerState>(), first);
}

TEST(SamplerRegistration, only_the_system_monitor_build_registers_a_sampler_at_start) {
  auto app = headless_app();
  // The expected value follows the build, so this test holds in each app's build.
  EXPECT_EQ(register_sampler_state(*app), kelmo::testing::built_as("system-monitor"));
  EXPECT_EQ(app->try_state<SamplerState>() != nullptr, kelmo::testing::built_as("system-monitor"));
}

TEST(SamplerLock, a_holder_that_fails_poisons_the_sampler_for_every_command) {
  SamplerState state(build_sampler_record());
  // The exception leaves the block while `guard` is alive; its release during unwinding is what
  // poisons the lock.
  EXPECT_THROW(
      {
        auto guard = state.lock();
        ASSERT_TRUE(guard.has_value());
        throw std::runtime_error("failed while holding the sampler");
      },
      std::runtime_error);
  ASSERT_FALSE(state.lock().has_value());
  EXPECT_EQ(state.lock().error(), "busy");
  EXPECT_EQ(system_snapshot(state).error(), "busy");
  const auto self = static_cast<std::uint32_t>(::getpid());
  EXPECT_EQ(process_list(state, self).error(), "busy");
  kelmo::testing::ChildProcess child({"sleep", "30"});
  EXPECT_EQ(end_processes(state, child.pid(), false, self).error(), "busy");
  // The refusal comes before any signal is sent, so the child is still running.
  EXPECT_FALSE(child.ended());
}

TEST(SamplerLock, a_holder_that_returns_leaves_the_sampler_usable) {
  SamplerState state(build_sampler_record());
  { ASSERT_TRUE(state.lock().has_value()); }
  EXPECT_TRUE(system_snapshot(state).has_value());
}

TEST(SamplerLock, snapshots_arriving_together_both_succeed_one_after_the_other) {
  SamplerState state(build_sampler_record());
  // Both start as failures, so a thread that stored nothing would be noticed. They are read only
  // after the joins, which makes the access free of races.
  fw::Result<nlohmann::json> first = fw::fail("not run"), second = fw::fail("not run");
  std::thread one([&] { first = system_snapshot(state); });
  std::thread two([&] { second = system_snapshot(state); });
  one.join();
  two.join();
  EXPECT_TRUE(first.has_value()) << first.error();
  EXPECT_TRUE(second.has_value()) << second.error();
}

}  // namespace
}  // namespace kelmo::system_monitor
