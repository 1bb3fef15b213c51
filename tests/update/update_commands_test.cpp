#include "src/update/update_commands.hpp"

#include <gtest/gtest.h>

#include <chrono>

#include "src/downloads/download_slot.hpp"
#include "src/downloads/register_slots.hpp"
#include "tests/support/stand_in_programs.hpp"
#include "tests/support/temp_folder.hpp"
#include "tests/update/command_support.hpp"

namespace kelmo::update {
namespace {

using downloads::register_download_slots;
using nlohmann::json;

class UpdateCommands : public ::testing::Test {
 protected:
  UpdateCommands() { register_download_slots(*headless_.app); }

  fw::CommandResult call(fw::CommandResult (*command)(const fw::Invoke&), std::string name,
                         json args = json::object()) {
    return command(headless_.invoke(std::move(name), std::move(args)));
  }
  std::vector<json> progress_events(fw::Window& window) {
    headless_.backend->run_pending();
    std::vector<json> payloads;
    for (const auto& [document, event, payload] : fw::headless(window).events()) {
      EXPECT_EQ(event, "kelmo://update-progress");
      payloads.push_back(payload);
    }
    return payloads;
  }
  std::shared_ptr<fw::Window> open_window(std::string label) {
    fw::WindowOptions options;
    options.label = std::move(label);
    options.url = "app://localhost/index.html";
    auto window = *headless_.app->create_window(options);
    // Its page listens for the progress, as an updating page does.
    window->impl().listeners().add("page-document", "kelmo://update-progress", 1);
    return window;
  }

  kelmo::testing::SystemTempFolder temp_;
  kelmo::testing::StandInPrograms programs_{kelmo::testing::StandInPrograms::Rest::system_folders};
  kelmo::testing::HeadlessApp headless_;
};

TEST_F(UpdateCommands, a_missing_slot_is_refused_before_the_arguments) {
  kelmo::testing::HeadlessApp bare;
  auto refused = kelmo_update_begin(bare.invoke("kelmo_update_begin"));
  ASSERT_FALSE(refused.has_value());
  EXPECT_EQ(refused.error(), fw::App::missing_state_text("kelmo_update_begin", "slot"));
}

TEST_F(UpdateCommands, begin_reads_filename_and_an_optional_total) {
  EXPECT_EQ(call(kelmo_update_begin, "kelmo_update_begin", {{"filename", "a.exe"}}),
            (temp_.path() / "kelmo-update" / "a.exe").string());
  EXPECT_TRUE(
      call(kelmo_update_begin, "kelmo_update_begin", {{"filename", "a.exe"}, {"total", nullptr}})
          .has_value());
  for (const json& args :
       {json::object(), json{{"filename", 5}}, json{{"filename", "a.exe"}, {"total", -1}},
        json{{"filename", "a.exe"}, {"total", "3"}}}) {
    auto refused = call(kelmo_update_begin, "kelmo_update_begin", args);
    ASSERT_FALSE(refused.has_value()) << args.dump();
    EXPECT_NE(refused.error().find("kelmo_update_begin"), std::string::npos) << refused.error();
  }
}

TEST_F(UpdateCommands, chunks_emit_progress_to_every_window) {
  auto main = open_window("main");
  auto other = open_window("private-1");
  ASSERT_TRUE(
      call(kelmo_update_begin, "kelmo_update_begin", {{"filename", "a.exe"}, {"total", 3}}));
  EXPECT_EQ(call(kelmo_update_chunk, "kelmo_update_chunk", {{"data", "TWE="}}), json(2));
  EXPECT_EQ(call(kelmo_update_chunk, "kelmo_update_chunk", {{"data", "bg=="}}), json(3));
  const std::vector<json> expected = {{{"received", 2}, {"total", 3}, {"percent", 67}},
                                      {{"received", 3}, {"total", 3}, {"percent", 100}}};
  EXPECT_EQ(progress_events(*main), expected);
  EXPECT_EQ(progress_events(*other), expected);
}

TEST_F(UpdateCommands, without_a_total_progress_carries_minus_one_even_for_empty_chunks) {
  auto main = open_window("main");
  ASSERT_TRUE(call(kelmo_update_begin, "kelmo_update_begin", {{"filename", "a.exe"}}));
  EXPECT_EQ(call(kelmo_update_chunk, "kelmo_update_chunk", {{"data", ""}}), json(0));
  EXPECT_EQ(progress_events(*main),
            (std::vector<json>{{{"received", 0}, {"total", 0}, {"percent", -1}}}));
}

TEST_F(UpdateCommands, a_refused_chunk_emits_nothing) {
  auto main = open_window("main");
  EXPECT_EQ(call(kelmo_update_chunk, "kelmo_update_chunk", {{"data", "TWFu"}}).error(),
            "no download in progress");
  EXPECT_TRUE(progress_events(*main).empty());
}

TEST_F(UpdateCommands, install_answers_the_path_then_asks_the_loop_to_exit) {
  programs_.add("cmd", 0);
  const std::string path = *call(kelmo_update_begin, "kelmo_update_begin",
                                 {{"filename", "Kelmo-Setup.exe"}, {"total", 3}});
  ASSERT_TRUE(call(kelmo_update_chunk, "kelmo_update_chunk", {{"data", "TWFu"}}));
  const auto started = std::chrono::steady_clock::now();
  EXPECT_EQ(call(kelmo_update_install, "kelmo_update_install"), json(path));
  EXPECT_EQ(programs_.wait_for_call("cmd"),
            (std::vector<std::string>{"/C", "start", "", path, "/S", "/UPDATE", "/R"}));

  // The loop runs until the exit thread asks it to end.
  EXPECT_EQ(headless_.app->run({}), 0);
  EXPECT_GE(std::chrono::steady_clock::now() - started, std::chrono::milliseconds(850));
  EXPECT_EQ(headless_.backend->exit_requests(), 1);
  EXPECT_TRUE(std::filesystem::exists(path));  // the shell never deletes it
}

TEST_F(UpdateCommands, a_failed_start_leaves_the_application_running) {
  ASSERT_TRUE(call(kelmo_update_begin, "kelmo_update_begin", {{"filename", "a.exe"}}));
  ASSERT_TRUE(call(kelmo_update_chunk, "kelmo_update_chunk", {{"data", "TWFu"}}));
  EXPECT_EQ(call(kelmo_update_install, "kelmo_update_install").error(),
            "Failed to start installer: No such file or directory (os error 2)");
  std::this_thread::sleep_for(std::chrono::milliseconds(1200));
  EXPECT_EQ(headless_.backend->exit_requests(), 0);
}

TEST(PostInstallExitThread, ends_the_process_when_no_loop_is_left) {
  kelmo::testing::HeadlessApp headless;
  EXPECT_EXIT(post_install_exit_thread(*headless.app), ::testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace kelmo::update
