/*
 * Builds and takes down the world that the sign-in tests run in, and drives commands without a
 * real shell. SetUp resets the suite's web server, makes a new folder and entry name, and hands
 * all three to the code under test; TearDown clears the entry and puts the environment back. The
 * call helpers build an invocation as a given window would send it and return the command's
 * answer. The main here registers the private keyring for the binaries that link this file.
 */
#include "tests/signin/signin_fixture.hpp"

#include <cstdlib>
#include <future>

#include "shared-signin/src/vault.hpp"
#include "src/signin/enabled.hpp"
#include "src/signin/signin_commands.hpp"
#include "tests/shared_signin/support/keyring_session.hpp"

namespace kelmo::signin::testing {

StandInWebApi* SigninTest::server_ = nullptr;

// One server serves a whole suite, because only its routes and recorded requests need to be fresh
// for each test, and SetUp resets those.
void SigninTest::SetUpTestSuite() { server_ = new StandInWebApi(); }

void SigninTest::TearDownTestSuite() {
  delete server_;
  server_ = nullptr;
}

void SigninTest::SetUp() {
  ASSERT_TRUE(server_->ready()) << "the local HTTPS server did not start";
  server_->reset();
  dir_ = std::make_unique<kelmo::testing::TempFolder>();
  const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
  // The suite and test names make the entry unique, for example
  // "io.kelmo.test.SigninCommands.off_answers_false_without_a_job", so a leftover from one test is
  // not found by another.
  names_ = {std::string("io.kelmo.test.") + info->test_suite_name() + "." + info->name(), "shared"};
  kelmo::signin::set_signin_setup({names_, server_->origin(), server_->client_settings()});
  set_env("KELMO_SIGNIN_DIR", dir_->path().string());
  ::unsetenv("KELMO_SHARED_SIGNIN");
  // The last seen time belongs to the process, not to the fixture, and would otherwise carry over
  // from the test before.
  kelmo::signin::last_seen_signout_at().exchange(0);
}

void SigninTest::TearDown() {
  (void)kelmo::shared_signin::vault_clear(names_);
  // An empty optional means the variable was not set before the test, so it is removed rather than
  // set to an empty text.
  for (const auto& [name, value] : saved_env_) {
    if (value) {
      ::setenv(name.c_str(), value->c_str(), 1);
    } else {
      ::unsetenv(name.c_str());
    }
  }
  ::unsetenv("KELMO_SHARED_SIGNIN");
}

void SigninTest::set_env(const std::string& name, const std::string& value) {
  // Only the first change saves the old value; a second one would save the test's own value and
  // restore that.
  if (!saved_env_.contains(name)) {
    const char* old = std::getenv(name.c_str());
    saved_env_[name] = old ? std::optional<std::string>(old) : std::nullopt;
  }
  ::setenv(name.c_str(), value.c_str(), 1);
}

void SigninTest::store_record(const kelmo::shared_signin::SharedRecord& record) {
  store_text(kelmo::shared_signin::shared_record_to_json(record));
}

void SigninTest::store_text(const std::string& text) {
  ASSERT_TRUE(kelmo::shared_signin::vault_store(names_, text));
}

// A failed load and a missing record both come back as nullopt. A test that must tell them apart
// has to look at the entry itself.
std::optional<kelmo::shared_signin::SharedRecord> SigninTest::stored_record() {
  auto loaded = kelmo::shared_signin::load_shared_record(names_);
  return loaded ? *loaded : std::nullopt;
}

// The update time is a fixed one in the past, in milliseconds, so a record renewed during a test
// compares as newer.
kelmo::shared_signin::SharedRecord SigninTest::sample_record() {
  return kelmo::shared_signin::SharedRecord{1, "user-1", "stored-refresh-token-1", 1700000000000};
}

HeadlessApp::HeadlessApp() {
  // The raw pointer is taken before ownership moves into the app. It stays valid as long as the
  // app lives.
  auto owned = std::make_unique<fw::HeadlessBackend>();
  backend = owned.get();
  app = std::make_unique<fw::App>(fw::AppDescription{}, std::move(owned));
}

std::shared_ptr<fw::Window> HeadlessApp::open(const std::string& label, const std::string& url) {
  fw::WindowOptions options;
  options.label = label;
  options.url = url;
  return app->create_window(std::move(options)).value();
}

// Both conditions count: private-1 fails on its label although it shows the same local page.
bool local_main_page(const fw::Invoke& call) {
  return call.window_label == "main" && call.page_url.starts_with("app://localhost/");
}

namespace {

fw::Invoke make_call(HeadlessApp& app, const std::string& window, nlohmann::json args,
                     std::shared_ptr<std::promise<fw::CommandResult>> answer) {
  fw::Invoke invoke;
  invoke.args = std::move(args);
  invoke.window_label = window;
  invoke.webview_label = window;
  // Sent by the document the window shows.
  if (auto shown = app.app->window(window)) invoke.page_url = shown->url();
  invoke.app = app.app.get();
  invoke.resolver =
      fw::Resolver([answer](fw::CommandResult result) { answer->set_value(std::move(result)); });
  return invoke;
}

}  // namespace

// A synchronous command returns its answer directly; the promise is there just to give the
// invocation a complete resolver.
fw::CommandResult call_sync(fw::CommandResult (*command)(const fw::Invoke&,
                                                         const kelmo::signin::OwnPageTest&),
                            HeadlessApp& app, const std::string& window, nlohmann::json args) {
  auto answer = std::make_shared<std::promise<fw::CommandResult>>();
  const fw::Invoke invoke = make_call(app, window, std::move(args), answer);
  return command(invoke, local_main_page);
}

// The command may answer from another thread, so this waits on a future, for 20 seconds at most.
// The resolver shares ownership of the promise, so an answer that comes after the timeout still
// has somewhere to go.
fw::CommandResult call_task(void (*command)(fw::Invoke&&, kelmo::signin::OwnPageTest),
                            HeadlessApp& app, const std::string& window, nlohmann::json args) {
  auto answer = std::make_shared<std::promise<fw::CommandResult>>();
  auto done = answer->get_future();
  command(make_call(app, window, std::move(args), answer), local_main_page);
  if (done.wait_for(std::chrono::seconds(20)) != std::future_status::ready) {
    return fw::fail("no answer within 20 s");
  }
  // Nothing else turns the headless loop, so without this a test would not see the window
  // operations. It runs after the answer, once the task has posted them.
  app.backend->run_pending();  // window operations the task posted to the loop
  return done.get();
}

}  // namespace kelmo::signin::testing

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  ::testing::AddGlobalTestEnvironment(new kelmo::shared_signin::testing::KeyringEnvironment());
  return RUN_ALL_TESTS();
}
