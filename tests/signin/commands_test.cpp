/*
 * Runs the page-facing sign-in commands and checks them by their traces: the answer, the stderr
 * lines, the requests that reached the local web API, the stored record and the operations on the
 * window. A test first sets the route answers and, where it matters, a record, then sends a
 * command through call_sync or call_task as if from the window "main" or "private-1". The commands
 * take their folder, vault entry and web origin from the setup made by the fixture, so the base
 * SetUp has to run before anything else. The last test leaves the fixture out and checks the
 * environment switch by itself.
 */
#include <gmock/gmock.h>

#include <future>

#include "kelmo/build_settings.hpp"
#include "shared-signin/src/folder.hpp"
#include "shared-signin/src/lock.hpp"
#include "src/signin/enabled.hpp"
#include "src/signin/signin_commands.hpp"
#include "tests/signin/signin_fixture.hpp"

namespace {

using namespace kelmo::signin::testing;
using nlohmann::json;
using testing::HasSubstr;
using testing::internal::CaptureStderr;
using testing::internal::GetCapturedStderr;

const std::string local_page = "app://localhost/index.html";
const std::string ticket = "minted-ticket-0123456789";
// The user id and the refreshToken are the parts that come back in the stored record. Both pass
// the record's checks, unlike "user.7" and "short" in the failure cases further down.
const json good_session = {{"user", {{"id", "user-7"}}},
                           {"token", "session-access"},
                           {"refreshToken", "session-refresh-1"}};

// Both windows show the same local page and differ in their label, so a "no" for private-1 comes
// from the label and not from the address.
class SigninCommands : public SigninTest {
 protected:
  void SetUp() override {
    SigninTest::SetUp();
    main_ = app_.open("main", local_page);
    other_ = app_.open("private-1", local_page);
  }
  // Mint uses both routes, first the ticket and then the session bought with it. Share starts from
  // a ticket it is given and needs the second route alone.
  void answer_session_ok() {
    server().answer_json("/api/sso/ticket", 200, {{"ticket", ticket}});
    server().answer_json("/api/sso/client-session", 200, good_session);
  }
  // The headless window records its operations in order, so an empty list means that a command
  // left the window alone.
  std::vector<std::string> main_calls() { return fw::headless(*main_).calls(); }

  HeadlessApp app_;
  std::shared_ptr<fw::Window> main_, other_;
};

// Expected answers in the commands' own result type, so that one comparison covers both the value
// and the failure word.
fw::CommandResult answer_true() { return json(true); }
fw::CommandResult answer_false() { return json(false); }
fw::CommandResult refused_with(const std::string& word) { return fw::fail(word); }

TEST_F(SigninCommands, state_answers_from_the_store_only_for_the_own_page) {
  EXPECT_EQ(call_sync(kelmo::signin::kelmo_signin_state, app_, "main"),
            json::parse(R"({"signed_in":false})"));
  store_record(sample_record());
  const auto answer = call_sync(kelmo::signin::kelmo_signin_state, app_, "main");
  // Stops the test here on a failure, because the next line dereferences the answer.
  ASSERT_TRUE(answer);
  EXPECT_EQ(answer->dump(), R"({"signed_in":true})");
  // The record is still stored at this point, so the refusal hides a signed-in state from the
  // other window.
  EXPECT_EQ(call_sync(kelmo::signin::kelmo_signin_state, app_, "private-1"), refused_with("no"));
  // No window has this label, so the call carries no page address and fails the own-page test as
  // well.
  EXPECT_FALSE(call_sync(kelmo::signin::kelmo_signin_state, app_, "absent"));

  // Switched off, the command reports signed out although the record from above is still in the
  // vault.
  set_env("KELMO_SHARED_SIGNIN", "0");
  EXPECT_EQ(call_sync(kelmo::signin::kelmo_signin_state, app_, "main"),
            json::parse(R"({"signed_in":false})"));
}

TEST_F(SigninCommands, mint_stores_the_sessions_record_and_sends_the_token_as_given) {
  answer_session_ok();
  CaptureStderr();
  // The spaces around the token are deliberate: they have to reach the web API unchanged, which
  // gives two spaces after "Bearer" in the header checked below.
  const auto answer =
      call_task(kelmo::signin::kelmo_signin_mint, app_, "main", {{"access", " page-token "}});
  const auto log = GetCapturedStderr();
  EXPECT_EQ(answer, answer_true());
  EXPECT_EQ(log, "[kelmo-signin] mint: shared record written\n");
  const auto record = stored_record();
  ASSERT_TRUE(record);
  EXPECT_EQ(record->user_id, "user-7");
  EXPECT_EQ(record->refresh_token, "session-refresh-1");
  const auto mints = server().requests_to("/api/sso/ticket");
  ASSERT_EQ(mints.size(), 1u);
  EXPECT_EQ(mints[0].headers.value("authorization", ""), "Bearer  page-token ");
  const auto sessions = server().requests_to("/api/sso/client-session");
  ASSERT_EQ(sessions.size(), 1u);
  EXPECT_EQ(sessions[0].body, json({{"ticket", ticket}}).dump());
  // The lock file exists only while a writer works; one left behind here would mean that the job
  // did not release it.
  EXPECT_FALSE(std::filesystem::exists(dir() / "device.lock"));
  // The braces need a single element type for the loop, hence c_str() on the ticket beside the two
  // literals.
  for (const char* secret : {"page-token", "session-refresh-1", ticket.c_str()}) {
    EXPECT_EQ(log.find(secret), std::string::npos);
  }
}

// The routes are set up to succeed, so an empty request list shows that the refusal came before
// any web call and not from a failed one.
TEST_F(SigninCommands, mint_and_share_refuse_before_any_work) {
  answer_session_ok();
  struct Case {
    void (*command)(fw::Invoke&&, kelmo::signin::OwnPageTest);
    std::string window;
    json args;
    fw::CommandResult expected;
  };
  // The first two cases have usable arguments and fail on the window alone. The last two come from
  // the right window with blank text: spaces and a tab, then the UTF-8 bytes of the ideographic
  // space U+3000, so blank is meant in the Unicode sense.
  const Case cases[] = {
      {kelmo::signin::kelmo_signin_mint, "private-1", {{"access", "t"}}, refused_with("no")},
      {kelmo::signin::kelmo_signin_share, "private-1", {{"ticket", "t"}}, refused_with("no")},
      {kelmo::signin::kelmo_signin_mint, "main", {{"access", " \t "}}, refused_with("bad-token")},
      {kelmo::signin::kelmo_signin_share,
       "main",
       {{"ticket", "\xE3\x80\x80"}},
       refused_with("bad-ticket")},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(call_task(c.command, app_, c.window, c.args), c.expected) << c.args.dump();
  }
  EXPECT_TRUE(server().requests().empty());
  EXPECT_FALSE(stored_record());
}

// Arguments are read before the page is tested: private-1 gets an error that names "access", not
// the "no" it would get with a complete call. A value of the wrong type, here the number 5, is
// refused the same way.
TEST_F(SigninCommands, missing_argument_is_the_frameworks_refusal_even_from_another_page) {
  const auto answer =
      call_task(kelmo::signin::kelmo_signin_mint, app_, "private-1", json::object());
  ASSERT_FALSE(answer);
  EXPECT_THAT(answer.error(), HasSubstr("access"));
  const auto typed = call_task(kelmo::signin::kelmo_signin_share, app_, "main", {{"ticket", 5}});
  ASSERT_FALSE(typed);
  EXPECT_THAT(typed.error(), HasSubstr("ticket"));
}

// Off is an answer, not an error: the three writers return false, log nothing, call nothing and
// keep the record. Route answers and a record are in place, so any work done by mistake would
// show.
TEST_F(SigninCommands, off_answers_false_without_a_job) {
  set_env("KELMO_SHARED_SIGNIN", "0");
  answer_session_ok();
  store_record(sample_record());
  CaptureStderr();
  EXPECT_EQ(call_task(kelmo::signin::kelmo_signin_mint, app_, "main", {{"access", "t"}}),
            answer_false());
  EXPECT_EQ(call_task(kelmo::signin::kelmo_signin_share, app_, "main", {{"ticket", "t"}}),
            answer_false());
  EXPECT_EQ(call_task(kelmo::signin::kelmo_signin_forget, app_, "main"), answer_false());
  EXPECT_EQ(GetCapturedStderr(), "");
  EXPECT_TRUE(server().requests().empty());
  EXPECT_EQ(stored_record(), sample_record());
}

// Mint passes through two web calls and a vault write, and a failure in each has its word. For
// example, a 500 from the ticket route gives "unavailable", while a 200 whose body is not JSON
// gives "bad-reply".
TEST_F(SigninCommands, web_failures_become_their_words) {
  struct Case {
    RouteAnswer mint;
    RouteAnswer session;
    std::string word;
  };
  const std::string ok_ticket = json{{"ticket", ticket}}.dump();
  // In the last two cases both web calls succeed and the session itself is unfit for a record: an
  // id with a dot, then a refresh token of five characters. Both end as "no-vault".
  const Case cases[] = {
      {{401, "{}"}, {200, good_session.dump()}, "refused"},
      {{500, "{}"}, {200, good_session.dump()}, "unavailable"},
      {{200, "nope"}, {200, good_session.dump()}, "bad-reply"},
      {{200, ok_ticket}, {403, "{}"}, "refused"},
      {{200, ok_ticket},
       {200,
        json{{"user", {{"id", "user.7"}}}, {"token", "t"}, {"refreshToken", "session-refresh-1"}}
            .dump()},
       "no-vault"},
      {{200, ok_ticket},
       {200, json{{"user", {{"id", "u"}}}, {"token", "t"}, {"refreshToken", "short"}}.dump()},
       "no-vault"},
  };
  for (const auto& c : cases) {
    // Stored anew for each case, so that one case that damages the record cannot spoil the check
    // of the next.
    store_record(sample_record());
    server().answer("/api/sso/ticket", c.mint);
    server().answer("/api/sso/client-session", c.session);
    CaptureStderr();
    EXPECT_EQ(call_task(kelmo::signin::kelmo_signin_mint, app_, "main", {{"access", "a"}}),
              refused_with(c.word));
    EXPECT_EQ(GetCapturedStderr(), "[kelmo-signin] mint: " + c.word + "\n");
    EXPECT_EQ(stored_record(), sample_record()) << c.word;  // a failed mint changes nothing
  }
}

TEST_F(SigninCommands, share_exchanges_the_ticket_as_given) {
  server().answer_json("/api/sso/client-session", 200, good_session);
  CaptureStderr();
  EXPECT_EQ(call_task(kelmo::signin::kelmo_signin_share, app_, "main", {{"ticket", " t-1 "}}),
            answer_true());
  EXPECT_EQ(GetCapturedStderr(), "[kelmo-signin] adopt: shared record written\n");
  const auto sessions = server().requests_to("/api/sso/client-session");
  ASSERT_EQ(sessions.size(), 1u);
  // The body keeps the spaces inside the ticket; trimming serves the blank test and does not
  // change what is sent.
  EXPECT_EQ(sessions[0].body, R"({"ticket":" t-1 "})");
  // Share already has its ticket, so a request to the mint route would be a wasted step.
  EXPECT_TRUE(server().requests_to("/api/sso/ticket").empty());
  EXPECT_EQ(stored_record()->user_id, "user-7");
}

// Mint, share, forget and forget_here all write under the device lock, and must answer "busy"
// rather than wait without end or write anyway.
TEST_F(SigninCommands, every_writer_is_busy_while_another_holds_the_lock) {
  answer_session_ok();
  store_record(sample_record());
  // The lock lasts as long as this local, so it must stay in scope until the last command has
  // answered.
  auto held = kelmo::shared_signin::acquire_device_lock(dir(), std::chrono::seconds(1));
  ASSERT_TRUE(held);
  // Run at once, so the four waits overlap.
  std::vector<std::future<fw::CommandResult>> answers;
  answers.push_back(std::async(std::launch::async, [&] {
    return call_task(kelmo::signin::kelmo_signin_mint, app_, "main", {{"access", "a"}});
  }));
  answers.push_back(std::async(std::launch::async, [&] {
    return call_task(kelmo::signin::kelmo_signin_share, app_, "main", {{"ticket", "t"}});
  }));
  answers.push_back(std::async(std::launch::async, [&] {
    return call_task(kelmo::signin::kelmo_signin_forget, app_, "main");
  }));
  for (auto& answer : answers) EXPECT_EQ(answer.get(), refused_with("busy"));
  EXPECT_EQ(call_task(kelmo::signin::kelmo_signin_forget_here, app_, "main"), refused_with("busy"));
  EXPECT_EQ(main_calls(), std::vector<std::string>());  // forget_here left its window alone
  EXPECT_EQ(stored_record(), sample_record());
}

TEST_F(SigninCommands, forget_signs_out_everywhere_and_the_watcher_then_acts) {
  store_record(sample_record());
  CaptureStderr();
  // Refused before the record is touched; the next call still finds it and answers true.
  EXPECT_EQ(call_task(kelmo::signin::kelmo_signin_forget, app_, "private-1"), refused_with("no"));
  EXPECT_EQ(call_task(kelmo::signin::kelmo_signin_forget, app_, "main"), answer_true());
  EXPECT_EQ(call_task(kelmo::signin::kelmo_signin_forget, app_, "main"), answer_false());
  EXPECT_EQ(GetCapturedStderr(),
            "[kelmo-signin] forget: record removed\n[kelmo-signin] forget: no record\n");
  EXPECT_FALSE(stored_record());
  // Two forgets ran from main, but the second had no record and so no refresh token to log out
  // with: one request in all.
  EXPECT_EQ(server().requests_to("/api/auth/logout").size(), 1u);
  EXPECT_TRUE(main_calls().empty());  // forget itself touches no window

  const std::string start = "https://app.kelmo.io/app/file-manager";
  // Forget left the last seen time behind the new marker, so the watcher's handler takes this as a
  // sign-out from elsewhere. It clears the browsing data first and then loads the start address,
  // so the page comes up without the old cookies.
  EXPECT_TRUE(kelmo::signin::handle_signed_out_elsewhere(main_, start));
  EXPECT_EQ(main_calls(), (std::vector<std::string>{"clear_browsing_data", "navigate " + start}));
}

TEST_F(SigninCommands, forget_here_clears_the_window_and_keeps_the_watcher_quiet) {
  store_record(sample_record());
  CaptureStderr();
  EXPECT_EQ(call_task(kelmo::signin::kelmo_signin_forget_here, app_, "main"), answer_true());
  EXPECT_EQ(GetCapturedStderr(),
            "[kelmo-signin] forget: record removed\n"
            "[kelmo-signin] forget: this app clears its cookies now\n");
  EXPECT_EQ(main_calls(),
            (std::vector<std::string>{"clear_browsing_data",
                                      "navigate " + std::string(kelmo::build::panel_url)}));
  // Forget_here takes its own marker in as already seen. Without that the watcher would clear and
  // reload the window a second time, which the unchanged count of two calls below rules out.
  EXPECT_EQ(kelmo::signin::last_seen_signout_at().load(),
            kelmo::shared_signin::read_signed_out_at(dir()));
  EXPECT_TRUE(kelmo::signin::handle_signed_out_elsewhere(main_, "https://app.kelmo.io/x"));
  EXPECT_EQ(main_calls().size(), 2u);  // nothing new for the watcher
}

// With sharing off the record and the marker stay as they are, but the user still asked to leave
// this window's session: it is cleared and reloaded, and the answer is false.
TEST_F(SigninCommands, forget_here_when_off_still_resets_the_window) {
  set_env("KELMO_SHARED_SIGNIN", "0");
  kelmo::signin::last_seen_signout_at().exchange(500);
  store_record(sample_record());
  EXPECT_EQ(call_task(kelmo::signin::kelmo_signin_forget_here, app_, "main"), answer_false());
  EXPECT_EQ(kelmo::signin::last_seen_signout_at().load(), 0);  // replaced by the missing marker's 0
  EXPECT_EQ(main_calls().size(), 2u);
  EXPECT_EQ(stored_record(), sample_record());
  // The page test still applies when sharing is off.
  EXPECT_EQ(call_task(kelmo::signin::kelmo_signin_forget_here, app_, "private-1"),
            refused_with("no"));
}

TEST(SharedSigninSwitch, off_only_for_a_trimmed_zero) {
  struct Case {
    std::optional<std::string> value;
    bool on;
  };
  // Whitespace is trimmed before the comparison, the no-break space (bytes C2 A0) included, and
  // just "0" turns sharing off. That case is split into two literals because a hex escape would
  // otherwise take the following 0 as another digit. A byte that is not valid UTF-8 counts as on.
  const Case cases[] = {{std::nullopt, true},
                        {"0", false},
                        {" 0\t", false},
                        {"\xC2\xA0"
                         "0",
                         false},
                        {"00", true},
                        {"false", true},
                        {"no", true},
                        {"", true},
                        {"\xFF", true}};
  for (const auto& c : cases) {
    if (c.value) {
      ::setenv("KELMO_SHARED_SIGNIN", c.value->c_str(), 1);
    } else {
      ::unsetenv("KELMO_SHARED_SIGNIN");
    }
    EXPECT_EQ(kelmo::signin::shared_signin_enabled(), c.on) << c.value.value_or("(unset)");
  }
  ::unsetenv("KELMO_SHARED_SIGNIN");
}

}  // namespace
