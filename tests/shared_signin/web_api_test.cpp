/*
 * Checks the sign-in web calls: what they send, and how replies, delays and failed connections
 * become one of three error kinds, rejected, unavailable or bad_reply. The tests on the fixture
 * share one local HTTPS server, set the answer for a path, make the call and then read from the
 * server's log what arrived. The two tests without the fixture check the client's settings and the
 * judging of a reply without any network.
 */
#include <gtest/gtest.h>

#include "shared-signin/src/web_api.hpp"
#include "tests/shared_signin/support/stand_in_web_api.hpp"

namespace {

using namespace kelmo::shared_signin;
using namespace std::chrono_literals;
using kelmo::shared_signin::testing::RouteAnswer;
using kelmo::shared_signin::testing::StandInWebApi;
using nlohmann::json;

// One server serves the whole suite, since starting it means making a certificate and launching
// python3. Its routes and log are thus shared between tests, and SetUp empties them so that counts
// of requests start from zero.
class WebApiTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { server_ = new StandInWebApi(); }
  static void TearDownTestSuite() {
    delete server_;
    server_ = nullptr;
  }
  void SetUp() override {
    // A fatal failure in SetUp keeps the test body from running, so no test calls a server that
    // has no origin.
    ASSERT_TRUE(server_->ready()) << "the local HTTPS server did not start";
    server_->reset();
  }
  StandInWebApi& server() { return *server_; }
  HttpClient client() { return server_->client(); }
  const std::string& origin() { return server_->origin(); }

 private:
  static StandInWebApi* server_;
};
StandInWebApi* WebApiTest::server_ = nullptr;

const json good_session = {
    {"user", {{"id", "user-1"}}}, {"token", "access"}, {"refreshToken", "refresh-token-0001"}};

TEST(SigninClient, has_the_signin_settings) {
  const auto settings = signin_client_settings();
  EXPECT_EQ(settings.user_agent, "KelmoDesktop-Signin/0.1.0");
  EXPECT_EQ(settings.connect_timeout, 4s);
  EXPECT_EQ(settings.header_timeout, 8s);
  EXPECT_EQ(settings.body_timeout, 8s);
  EXPECT_TRUE(settings.ca_file.empty());  // the system's roots
}

TEST(ReadJsonReply, judges_status_then_body) {
  struct Case {
    long status;
    std::string body;
    bool complete;
    std::optional<ReplyErrorKind> error;
  };
  // The refused statuses come with complete = false and still get the kind of their status, so
  // status is judged before the body. Among the 2xx rows, a cut-off body is bad_reply even when
  // its text parses, and so is the empty body of a 204, as empty text is not JSON. A bare "null"
  // is a value like any other.
  const Case cases[] = {
      {200, R"({"a":1})", true, std::nullopt},
      {299, "null", true, std::nullopt},
      {401, "{}", false, ReplyErrorKind::rejected},
      {403, "{}", false, ReplyErrorKind::rejected},
      {400, "", false, ReplyErrorKind::unavailable},
      {404, "", false, ReplyErrorKind::unavailable},
      {429, "", false, ReplyErrorKind::unavailable},
      {500, "", false, ReplyErrorKind::unavailable},
      {503, "", false, ReplyErrorKind::unavailable},
      {302, "", false, ReplyErrorKind::unavailable},
      {204, "", true, ReplyErrorKind::bad_reply},
      {200, "not json", true, ReplyErrorKind::bad_reply},
      {200, R"({"a":1})", false, ReplyErrorKind::bad_reply},
  };
  for (const auto& c : cases) {
    const auto value = read_json_reply(HttpReply{c.status, c.body, c.complete});
    if (c.error) {
      // Must be fatal: the next line reads error(), which needs a failed result.
      ASSERT_FALSE(value) << c.status << " " << c.body;
      EXPECT_EQ(value.error(), *c.error) << c.status << " " << c.body;
    } else {
      EXPECT_TRUE(value) << c.status << " " << c.body;
    }
  }
}

TEST_F(WebApiTest, refresh_sends_the_token_and_reads_both_tokens) {
  // The "extra" field shows that unknown fields in a reply do no harm.
  server().answer_json("/api/auth/refresh", 200,
                       {{"token", "new-access"}, {"refreshToken", "new-refresh"}, {"extra", 1}});
  const auto tokens = refresh_tokens(client(), origin(), "old-refresh-token");
  ASSERT_TRUE(tokens);
  EXPECT_EQ(tokens->token, "new-access");
  EXPECT_EQ(tokens->refresh_token, "new-refresh");
  const auto sent = server().requests_to("/api/auth/refresh");
  ASSERT_EQ(sent.size(), 1u);
  // Compared as text, so key names, order and spacing all count.
  EXPECT_EQ(sent[0].body, R"({"refreshToken":"old-refresh-token"})");
  // A header that was not sent falls back to "" and fails the comparison instead of throwing.
  EXPECT_EQ(sent[0].headers.value("user-agent", ""), "KelmoDesktop-Signin/0.1.0");
  EXPECT_EQ(sent[0].headers.value("content-type", ""), "application/json");
  EXPECT_EQ(sent[0].headers.value("accept", ""), "*/*");
}

TEST_F(WebApiTest, mint_sends_bearer_and_panel_and_checks_ticket_length) {
  // Sixteen characters is the shortest ticket accepted; the same call with fifteen, below, is a
  // bad_reply.
  server().answer_json("/api/sso/ticket", 200, {{"ticket", std::string(16, 't')}});
  const auto ticket = mint_ticket(client(), origin(), " access ");
  ASSERT_TRUE(ticket);
  EXPECT_EQ(*ticket, std::string(16, 't'));
  const auto sent = server().requests_to("/api/sso/ticket");
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].body, R"({"panel":"lumo-desktop"})");
  // Of the two blanks after "Bearer", one belongs to the scheme and one to the token.
  EXPECT_EQ(sent[0].headers.value("authorization", ""), "Bearer  access ");  // untrimmed

  server().answer_json("/api/sso/ticket", 200, {{"ticket", std::string(15, 't')}});
  const auto short_ticket = mint_ticket(client(), origin(), "access");
  ASSERT_FALSE(short_ticket);
  EXPECT_EQ(short_ticket.error(), ReplyErrorKind::bad_reply);
}

TEST_F(WebApiTest, mint_refuses_tokens_that_would_split_the_request) {
  server().answer_json("/api/sso/ticket", 200, {{"ticket", std::string(16, 't')}});
  // A carriage return or line feed would end the header line and let the rest of the token pass as
  // a header of its own. The DEL byte is refused along with them.
  for (const std::string token : {"a\r\nX-Injected: 1", "a\x7F", "a\nb"}) {
    const auto ticket = mint_ticket(client(), origin(), token);
    ASSERT_FALSE(ticket);
    EXPECT_EQ(ticket.error(), ReplyErrorKind::unavailable);
  }
  // The empty log shows that the refusal comes before anything is sent, though its kind is the one
  // used for a failed connection.
  EXPECT_TRUE(server().requests_to("/api/sso/ticket").empty());
  // Uses the route set above, which also shows that the route answers once a token is accepted.
  EXPECT_TRUE(mint_ticket(client(), origin(), "a\tb"));  // a tab may stand in a header
}

TEST_F(WebApiTest, client_session_needs_user_id_token_and_refresh_token) {
  struct Case {
    json body;
    bool ok;
  };
  // The fields are not judged alike: an empty access token passes, while an empty user id does
  // not. The other refused rows have a field missing or of the wrong type, or are no object at
  // all.
  const Case cases[] = {
      {good_session, true},
      {{{"user", {{"id", "u"}}}, {"token", ""}, {"refreshToken", "r"}}, true},
      {{{"user", {{"id", ""}}}, {"token", "t"}, {"refreshToken", "r"}}, false},
      {{{"user", {{"id", 7}}}, {"token", "t"}, {"refreshToken", "r"}}, false},
      {{{"user", "u"}, {"token", "t"}, {"refreshToken", "r"}}, false},
      {{{"user", {{"id", "u"}}}, {"refreshToken", "r"}}, false},
      {{{"user", {{"id", "u"}}}, {"token", "t"}}, false},
      {{{"user", {{"id", "u"}}}, {"token", "t"}, {"refreshToken", 5}}, false},
      {nullptr, false},
      {json::array({1, 2}), false},
  };
  for (const auto& c : cases) {
    server().answer_json("/api/sso/client-session", 200, c.body);
    const auto tokens = exchange_ticket(client(), origin(), "ticket-0123456789");
    EXPECT_EQ(tokens.has_value(), c.ok) << c.body.dump();
    // Checks tokens too, so that a wrongly accepted body is reported above and the loop goes on
    // without reading an error that is not there.
    if (!c.ok && !tokens) {
      EXPECT_EQ(tokens.error(), ReplyErrorKind::bad_reply);
    }
  }
  // Each case sends the same ticket, so the first request can stand for the rest.
  const auto sent = server().requests_to("/api/sso/client-session");
  ASSERT_FALSE(sent.empty());
  EXPECT_EQ(sent[0].body, R"({"ticket":"ticket-0123456789"})");
}

TEST_F(WebApiTest, every_call_maps_statuses_to_the_three_kinds) {
  struct Case {
    int status;
    std::string body;
    ReplyErrorKind kind;
  };
  // The rows with 200 and "{}" or "null" are valid JSON, so their bad_reply comes from the fields
  // each call looks for, not from parsing.
  const Case cases[] = {
      {401, "{}", ReplyErrorKind::rejected},      {403, "{}", ReplyErrorKind::rejected},
      {500, "{}", ReplyErrorKind::unavailable},   {404, "", ReplyErrorKind::unavailable},
      {200, "<html>", ReplyErrorKind::bad_reply}, {200, "{}", ReplyErrorKind::bad_reply},
      {200, "null", ReplyErrorKind::bad_reply},   {204, "", ReplyErrorKind::bad_reply},
  };
  for (const auto& c : cases) {
    // All three paths get the same answer, so one row compares the three calls with each other.
    for (const char* path : {"/api/auth/refresh", "/api/sso/ticket", "/api/sso/client-session"}) {
      server().answer(path, RouteAnswer{c.status, c.body});
    }
    const auto refreshed = refresh_tokens(client(), origin(), "r");
    const auto minted = mint_ticket(client(), origin(), "a");
    const auto session = exchange_ticket(client(), origin(), "t");
    ASSERT_FALSE(refreshed);
    ASSERT_FALSE(minted);
    ASSERT_FALSE(session);
    EXPECT_EQ(refreshed.error(), c.kind) << c.status << " " << c.body;
    EXPECT_EQ(minted.error(), c.kind) << c.status << " " << c.body;
    EXPECT_EQ(session.error(), c.kind) << c.status << " " << c.body;
  }
}

TEST_F(WebApiTest, connection_refused_is_unavailable) {
  // Nothing listens on that port, so the connection is refused at once and no timeout has to pass.
  const std::string nowhere =
      "https://127.0.0.1:" + std::to_string(kelmo::shared_signin::testing::closed_port());
  const auto refreshed = refresh_tokens(client(), nowhere, "r");
  ASSERT_FALSE(refreshed);
  EXPECT_EQ(refreshed.error(), ReplyErrorKind::unavailable);
}

TEST_F(WebApiTest, untrusted_certificate_is_unavailable) {
  // The reply itself is a good one, which leaves the certificate as the reason for the failure.
  server().answer_json("/api/auth/refresh", 200, {{"token", "t"}, {"refreshToken", "r"}});
  const auto refreshed = refresh_tokens(http_client(), origin(), "r");  // system roots only
  ASSERT_FALSE(refreshed);
  EXPECT_EQ(refreshed.error(), ReplyErrorKind::unavailable);
}

TEST_F(WebApiTest, slow_headers_are_unavailable_and_a_slow_body_is_a_bad_reply) {
  // The usual limits are 8 seconds, within which a 6000 ms delay would still pass, so this test
  // needs a client with shorter ones.
  auto settings = server().client_settings();
  // Far apart, so that a loaded machine cannot move an answer across a limit.
  settings.header_timeout = 2000ms;
  settings.body_timeout = 2000ms;
  const HttpClient impatient(settings);
  // Headers held back for 6000 ms against a limit of 2000 ms mean that no status ever arrives,
  // hence unavailable.
  server().answer("/api/auth/refresh",
                  RouteAnswer{200, R"({"token":"t","refreshToken":"r"})", 6000, 0});
  const auto slow_headers = refresh_tokens(impatient, origin(), "r");
  ASSERT_FALSE(slow_headers);
  EXPECT_EQ(slow_headers.error(), ReplyErrorKind::unavailable);

  // Here the 200 arrives in time and only the body is late. That is a success status with an
  // incomplete body, hence bad_reply.
  server().answer("/api/auth/refresh",
                  RouteAnswer{200, R"({"token":"t","refreshToken":"r"})", 0, 6000});
  const auto slow_body = refresh_tokens(impatient, origin(), "r");
  ASSERT_FALSE(slow_body);
  EXPECT_EQ(slow_body.error(), ReplyErrorKind::bad_reply);

  server().answer("/api/auth/refresh",
                  RouteAnswer{200, R"({"token":"t","refreshToken":"r"})", 100, 100});
  // With 100 ms for each delay the same client succeeds, so the short limits alone do not cause
  // the failures above.
  EXPECT_TRUE(refresh_tokens(impatient, origin(), "r"));
}

TEST_F(WebApiTest, huge_body_is_a_bad_reply) {
  // 1024 blanks repeated 2048 times make a body of 2 MiB, while routes.json holds only the 1024.
  server().answer("/api/auth/refresh", RouteAnswer{200, std::string(1024, ' '), 0, 0, 2048});
  const auto refreshed = refresh_tokens(client(), origin(), "r");
  ASSERT_FALSE(refreshed);
  EXPECT_EQ(refreshed.error(), ReplyErrorKind::bad_reply);
}

TEST_F(WebApiTest, logout_sends_everywhere_first_and_ignores_every_outcome) {
  // Neither this 500 nor the refused connection below may reach the caller; the test passes if
  // both calls simply return.
  server().answer("/api/auth/logout", RouteAnswer{500, "oops"});
  send_logout(client(), origin(), "refresh-token-0001");
  send_logout(client(),
              "https://127.0.0.1:" + std::to_string(kelmo::shared_signin::testing::closed_port()),
              "r");
  const auto sent = server().requests_to("/api/auth/logout");
  // Only one, because the second logout went to the closed port and not to this server.
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].body, R"({"everywhere":true,"refreshToken":"refresh-token-0001"})");
}

}  // namespace
