/*
 * Tests the exchange made at startup, which turns a stored shared record into the address that the
 * window opens. Each test prepares the marker file, the record and the route answers, runs the
 * exchange once or more, and compares its one log line, the address, the requests and what the
 * vault holds afterwards. On success the address is a ticket hand-off; in the failure cases it is
 * the plain start address, so the app falls back to its own sign-in. The steps run in a fixed
 * order, marker, lock, refresh, ticket, and the tests pin down what each has already changed when
 * a later one fails.
 */
#include "src/signin/startup_exchange.hpp"
#include "shared-signin/src/folder.hpp"
#include "shared-signin/src/lock.hpp"
#include "shared-signin/src/url.hpp"
#include "src/signin/enabled.hpp"
#include "tests/signin/signin_fixture.hpp"
#include "tests/support/temp_folder.hpp"

namespace {

using namespace kelmo::signin::testing;
using nlohmann::json;
using testing::internal::CaptureStderr;
using testing::internal::GetCapturedStderr;

const std::string start_url = "https://app.kelmo.io/app/file-manager?standalone=1&sv=1.0.0.4";
const std::string new_refresh = "renewed-refresh-token";
const std::string ticket = "minted-ticket-0123456789";

class StartupExchangeTest : public SigninTest {
 protected:
  // Runs the hook's call and answers its log.
  std::string run_exchange() {
    CaptureStderr();
    address_ = kelmo::signin::startup_signin_exchange(start_url);
    return GetCapturedStderr();
  }
  // A refresh answers with a new refresh token as well as an access token; the record must take
  // over the new one.
  void answer_refresh_ok(const std::string& refresh = new_refresh) {
    server().answer_json("/api/auth/refresh", 200,
                         {{"token", "new-access-token"}, {"refreshToken", refresh}});
  }
  std::string address_;
};

// The spaces around the 0 are trimmed, so this counts as off. Off comes before everything else:
// the marker with 77 stays unread, the record unused and the address unchanged.
TEST_F(StartupExchangeTest, off_leaves_only_its_line) {
  set_env("KELMO_SHARED_SIGNIN", " 0 ");
  kelmo::testing::write_file(dir() / "signed-out-at", "77");
  store_record(sample_record());
  EXPECT_EQ(run_exchange(), "[kelmo-signin] start: off\n");
  EXPECT_EQ(kelmo::signin::last_seen_signout_at().load(), 0);  // the marker is not read
  EXPECT_TRUE(server().requests().empty());
  EXPECT_EQ(address_, start_url);
}

// Without a record there is no token to refresh, so the exchange ends before the first request.
TEST_F(StartupExchangeTest, no_record_makes_no_call) {
  EXPECT_EQ(run_exchange(), "[kelmo-signin] start: own sign-in (no-record)\n");
  EXPECT_TRUE(server().requests().empty());
  EXPECT_FALSE(stored_record());
}

TEST_F(StartupExchangeTest, success_renews_the_record_and_builds_the_hand_off) {
  store_record(sample_record());
  answer_refresh_ok();
  server().answer_json("/api/sso/ticket", 200, {{"ticket", ticket}});
  const auto log = run_exchange();
  EXPECT_EQ(log, "[kelmo-signin] start: shared session \u2192 ticket hand-off\n");

  const auto record = stored_record();
  ASSERT_TRUE(record);
  EXPECT_EQ(record->user_id, "user-1");
  EXPECT_EQ(record->refresh_token, new_refresh);
  // The sample's time lies in the past, so a greater one shows that the record was written again
  // and not just patched.
  EXPECT_GT(record->updated_at, sample_record().updated_at);

  const auto refreshes = server().requests_to("/api/auth/refresh");
  ASSERT_EQ(refreshes.size(), 1u);
  // The old token goes out in the refresh, and the access token that comes back authorises the
  // ticket request below.
  EXPECT_EQ(refreshes[0].body, R"({"refreshToken":"stored-refresh-token-1"})");
  const auto mints = server().requests_to("/api/sso/ticket");
  ASSERT_EQ(mints.size(), 1u);
  EXPECT_EQ(mints[0].headers.value("authorization", ""), "Bearer new-access-token");
  // The start address gives its path and query to the hand-off, and its host is replaced by the
  // web API's origin. The query must survive, since the page gets its "standalone" and "sv" values
  // from there.
  EXPECT_EQ(address_, kelmo::shared_signin::session_url(
                          server().origin(), ticket, "/app/file-manager?standalone=1&sv=1.0.0.4"));
  EXPECT_FALSE(std::filesystem::exists(dir() / "device.lock"));
}

TEST_F(StartupExchangeTest, outcomes_and_what_the_store_holds_afterwards) {
  // A refusal deletes the record, because the web API no longer accepts it. Other failures may
  // pass, so the record is kept: unchanged if the refresh failed, renewed if the ticket did.
  enum class After { unchanged, renewed, deleted };
  struct Case {
    std::string name;
    RouteAnswer refresh;
    RouteAnswer mint;
    std::string word;
    After after;
  };
  const std::string ok_refresh =
      json{{"token", "new-access-token"}, {"refreshToken", new_refresh}}.dump();
  const std::string ok_ticket = json{{"ticket", ticket}}.dump();
  // The renewed record is stored before the ticket is requested. With a good refresh and a 500 for
  // the ticket the word is "offline", yet the vault already holds the new refresh token. A 403 at
  // the same step deletes it again. A refresh token of ten characters is too short for a record
  // and leaves the old one in place.
  const Case cases[] = {
      {"refresh 401", {401, "{}"}, {200, ok_ticket}, "refused", After::deleted},
      {"refresh 403", {403, "{}"}, {200, ok_ticket}, "refused", After::deleted},
      {"refresh 500", {500, "{}"}, {200, ok_ticket}, "offline", After::unchanged},
      {"refresh not json", {200, "<html>"}, {200, ok_ticket}, "offline", After::unchanged},
      {"refresh without refreshToken",
       {200, R"({"token":"t"})"},
       {200, ok_ticket},
       "offline",
       After::unchanged},
      {"refresh token too short",
       {200, R"({"token":"t","refreshToken":"0123456789"})"},
       {200, ok_ticket},
       "no-vault",
       After::unchanged},
      {"ticket 403", {200, ok_refresh}, {403, "{}"}, "refused", After::deleted},
      {"ticket 500", {200, ok_refresh}, {500, "{}"}, "offline", After::renewed},
      {"ticket too short",
       {200, ok_refresh},
       {200, R"({"ticket":"short"})"},
       "offline",
       After::renewed},
  };
  for (const auto& c : cases) {
    // Puts back the record that the case before may have renewed or deleted.
    store_record(sample_record());
    server().answer("/api/auth/refresh", c.refresh);
    server().answer("/api/sso/ticket", c.mint);
    const auto log = run_exchange();
    EXPECT_EQ(log, "[kelmo-signin] start: own sign-in (" + c.word + ")\n") << c.name;
    EXPECT_EQ(address_, start_url) << c.name;
    const auto record = stored_record();
    switch (c.after) {
      case After::unchanged:
        EXPECT_EQ(record, sample_record()) << c.name;
        break;
      case After::renewed:
        // Ends the whole test on a missing record, since the next line reads through it.
        ASSERT_TRUE(record) << c.name;
        EXPECT_EQ(record->refresh_token, new_refresh) << c.name;
        break;
      case After::deleted:
        EXPECT_FALSE(record) << c.name;
        break;
    }
    // Neither the stored, the renewed nor the access token reaches the log.
    for (const std::string secret :
         {"stored-refresh-token-1", new_refresh.c_str(), "new-access-token"}) {
      EXPECT_EQ(log.find(secret), std::string::npos) << c.name;
    }
    // Checked after every outcome, because each early return must release the lock too.
    EXPECT_FALSE(std::filesystem::exists(dir() / "device.lock")) << c.name;
  }
}

// The marker is taken in before the wait for the lock, so a busy start still knows of the sign-out
// at 1234 and the watcher will not act on it again.
TEST_F(StartupExchangeTest, busy_after_the_wait_with_the_marker_already_taken_in) {
  kelmo::testing::write_file(dir() / "signed-out-at", "1234");
  store_record(sample_record());
  auto held = kelmo::shared_signin::acquire_device_lock(dir(), std::chrono::seconds(1));
  ASSERT_TRUE(held);
  const auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(run_exchange(), "[kelmo-signin] start: own sign-in (busy)\n");
  // The exchange has to wait at least three seconds for the other holder before it gives up.
  EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::seconds(3));
  EXPECT_EQ(kelmo::signin::last_seen_signout_at().load(), 1234);
  EXPECT_EQ(stored_record(), sample_record());
  EXPECT_TRUE(server().requests().empty());
}

// The marker's value is taken as it is, not as a maximum: 999999 becomes 5. Keeping the larger
// number would hide later sign-outs whose times lie below it.
TEST_F(StartupExchangeTest, marker_replaces_the_last_seen_time_even_when_older) {
  kelmo::signin::last_seen_signout_at().exchange(999999);
  kelmo::testing::write_file(dir() / "signed-out-at", "5");
  run_exchange();
  EXPECT_EQ(kelmo::signin::last_seen_signout_at().load(), 5);
}

}  // namespace
