// One sign-in world per test: a sign-in folder of its own, a credential entry
// of its own in the private keyring, and the local HTTPS server as the web
// API, all handed to the code through the process's sign-in setup.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "framework/core/app.hpp"
#include "framework/headless/backend.hpp"
#include "shared-signin/src/record.hpp"
#include "src/signin/context.hpp"
#include "src/signin/signin_commands.hpp"
#include "tests/shared_signin/support/stand_in_web_api.hpp"
#include "tests/support/temp_folder.hpp"

namespace kelmo::signin::testing {

// The shared sign-in's stand-in web API serves these tests too.
using shared_signin::testing::closed_port;
using shared_signin::testing::RouteAnswer;
using shared_signin::testing::StandInWebApi;

class SigninTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite();
  static void TearDownTestSuite();
  void SetUp() override;
  void TearDown() override;

  StandInWebApi& server() { return *server_; }
  const std::filesystem::path& dir() const { return dir_->path(); }
  const kelmo::shared_signin::VaultEntryNames& names() const { return names_; }

  void store_record(const kelmo::shared_signin::SharedRecord& record);
  void store_text(const std::string& text);
  std::optional<kelmo::shared_signin::SharedRecord> stored_record();
  // Sets an environment variable for this test only.
  void set_env(const std::string& name, const std::string& value);

  static kelmo::shared_signin::SharedRecord sample_record();

 private:
  static StandInWebApi* server_;
  std::unique_ptr<kelmo::testing::TempFolder> dir_;
  kelmo::shared_signin::VaultEntryNames names_;
  std::map<std::string, std::optional<std::string>> saved_env_;
};

// A headless application with windows, for the commands and the watcher.
struct HeadlessApp {
  fw::HeadlessBackend* backend;
  std::unique_ptr<fw::App> app;
  HeadlessApp();
  std::shared_ptr<fw::Window> open(const std::string& label, const std::string& url);
};

// Stands in for the shell core's own-page test: a call from a local page of the main window.
bool local_main_page(const fw::Invoke& call);

// Calls a command as the dispatcher would and waits for its answer.
fw::CommandResult call_sync(fw::CommandResult (*command)(const fw::Invoke&,
                                                         const kelmo::signin::OwnPageTest&),
                            HeadlessApp& app, const std::string& window,
                            nlohmann::json args = nlohmann::json::object());
fw::CommandResult call_task(void (*command)(fw::Invoke&&, kelmo::signin::OwnPageTest),
                            HeadlessApp& app, const std::string& window,
                            nlohmann::json args = nlohmann::json::object());

}  // namespace kelmo::signin::testing
