// The four calls of the platform's sign-in web API: renewing a session from a
// refresh token, minting a hand-off ticket, turning a ticket into a session,
// and logging a refresh token out everywhere. Every call takes the origin it
// talks to; the program passes its build setting, tests a local server.
#pragma once

#include <expected>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "shared-signin/src/net.hpp"

namespace kelmo::shared_signin {

inline constexpr std::string_view signin_user_agent = "KelmoDesktop-Signin/0.1.0";
inline constexpr std::string_view ticket_panel = "lumo-desktop";
inline constexpr std::size_t ticket_min_bytes = 16;

enum class ReplyErrorKind {
  rejected,     // the server answered 401 or 403
  unavailable,  // no reply (in time), or any status but 2xx, 401 and 403
  bad_reply,    // a 2xx reply that is unreadable, not JSON, or lacks a member
};

struct RefreshedTokens {
  std::string token;
  std::string refresh_token;
};

struct SessionTokens {
  std::string user_id;
  std::string token;
  std::string refresh_token;
};

// The sign-in client: user agent, 4 s to connect, 8 s until the headers and
// 8 s again for the body.
HttpClientSettings signin_client_settings();
HttpClient http_client();

std::expected<nlohmann::json, ReplyErrorKind> read_json_reply(const HttpReply& reply);

std::expected<RefreshedTokens, ReplyErrorKind> refresh_tokens(const HttpClient& client,
                                                              std::string_view origin,
                                                              std::string_view refresh_token);

// The access token is sent as given, untrimmed.
std::expected<std::string, ReplyErrorKind> mint_ticket(const HttpClient& client,
                                                       std::string_view origin,
                                                       std::string_view access_token);

std::expected<SessionTokens, ReplyErrorKind> exchange_ticket(const HttpClient& client,
                                                             std::string_view origin,
                                                             std::string_view ticket);

// Every failure and the reply itself are ignored: a sign-out goes on offline.
void send_logout(const HttpClient& client, std::string_view origin, std::string_view refresh_token);

}  // namespace kelmo::shared_signin
