/*
 * Makes the sign-in calls by posting compact JSON to an origin and reducing each outcome to the
 * needed texts or one ReplyErrorKind. The calls that need an answer go through post_for_json,
 * which sends the body and lets read_json_reply judge status and syntax; each call then checks the
 * members it needs. Logging out takes a shorter way, straight to the client, as it reports
 * nothing. The tokens and tickets are returned to the caller and not kept here.
 */
#include "shared-signin/src/web_api.hpp"

namespace kelmo::shared_signin {
namespace {

using Json = nlohmann::json;

// Bodies are compact JSON with the members in byte order (std::map order).
std::string compact(const Json& body) {
  // The replace handler puts U+FFFD in place of invalid UTF-8; with the library's default handler
  // such a token would make dump throw.
  return body.dump(-1, ' ', false, Json::error_handler_t::replace);
}

std::expected<HttpReply, ReplyErrorKind> post(const HttpClient& client, std::string_view origin,
                                              std::string_view path, const Json& body,
                                              const HttpHeaders& headers = {}) {
  std::string url(origin);
  url += path;
  auto reply = client.post_json(url, compact(body), headers);
  // Only the lack of a reply is a failure at this level; a reply with status 500 is still
  // returned, and read_json_reply judges it.
  if (!reply) return std::unexpected(ReplyErrorKind::unavailable);
  return std::move(reply).value();
}

std::expected<Json, ReplyErrorKind> post_for_json(const HttpClient& client, std::string_view origin,
                                                  std::string_view path, const Json& body,
                                                  const HttpHeaders& headers = {}) {
  auto reply = post(client, origin, path, body, headers);
  if (!reply) return std::unexpected(reply.error());
  return read_json_reply(*reply);
}

// A required text member; a reply that is not an object has no members.
const std::string* text_member(const Json& value, const char* name) {
  if (!value.is_object()) return nullptr;
  const auto found = value.find(name);
  if (found == value.end() || !found->is_string()) return nullptr;
  // Points into `value`, so that JSON must outlive the pointer; the callers copy the texts while
  // their reply still exists.
  return found->get_ptr<const std::string*>();
}

}  // namespace

HttpClientSettings signin_client_settings() {
  // Settings not assigned below keep the defaults of HttpClientSettings.
  HttpClientSettings settings;
  settings.user_agent = std::string(signin_user_agent);
  settings.connect_timeout = std::chrono::seconds(4);
  settings.header_timeout = std::chrono::seconds(8);
  settings.body_timeout = std::chrono::seconds(8);
  return settings;
}

HttpClient http_client() { return HttpClient(signin_client_settings()); }

std::expected<Json, ReplyErrorKind> read_json_reply(const HttpReply& reply) {
  // Refused credentials are kept apart from outages: 403 gives rejected, while 302 or 500 gives
  // unavailable.
  if (reply.status == 401 || reply.status == 403) {
    return std::unexpected(ReplyErrorKind::rejected);
  }
  if (reply.status < 200 || reply.status > 299) {
    return std::unexpected(ReplyErrorKind::unavailable);
  }
  // Checked after the status, so a 500 with a cut-off body counts as unavailable, not as
  // bad_reply.
  if (!reply.body_complete) return std::unexpected(ReplyErrorKind::bad_reply);
  // With exceptions turned off, broken or empty text comes back as a discarded value, which the
  // next line tests for.
  Json value = Json::parse(reply.body, nullptr, false);
  if (value.is_discarded()) return std::unexpected(ReplyErrorKind::bad_reply);
  return value;
}

std::expected<RefreshedTokens, ReplyErrorKind> refresh_tokens(const HttpClient& client,
                                                              std::string_view origin,
                                                              std::string_view refresh_token) {
  auto reply = post_for_json(client, origin, "/api/auth/refresh",
                             Json{{"refreshToken", std::string(refresh_token)}});
  if (!reply) return std::unexpected(reply.error());
  const std::string* token = text_member(*reply, "token");
  const std::string* new_refresh = text_member(*reply, "refreshToken");
  // The reply must hold both texts; one with only a new access token is refused as a whole, so
  // callers never get half a pair.
  if (token == nullptr || new_refresh == nullptr) {
    return std::unexpected(ReplyErrorKind::bad_reply);
  }
  return RefreshedTokens{*token, *new_refresh};
}

std::expected<std::string, ReplyErrorKind> mint_ticket(const HttpClient& client,
                                                       std::string_view origin,
                                                       std::string_view access_token) {
  const HttpHeaders headers = {{"Authorization", "Bearer " + std::string(access_token)}};
  auto reply = post_for_json(client, origin, "/api/sso/ticket",
                             Json{{"panel", std::string(ticket_panel)}}, headers);
  if (!reply) return std::unexpected(reply.error());
  const std::string* ticket = text_member(*reply, "ticket");
  // A ticket of 15 bytes is treated like a missing one; 16 is the shortest accepted.
  if (ticket == nullptr || ticket->size() < ticket_min_bytes) {
    return std::unexpected(ReplyErrorKind::bad_reply);
  }
  return *ticket;
}

std::expected<SessionTokens, ReplyErrorKind> exchange_ticket(const HttpClient& client,
                                                             std::string_view origin,
                                                             std::string_view ticket) {
  auto reply = post_for_json(client, origin, "/api/sso/client-session",
                             Json{{"ticket", std::string(ticket)}});
  if (!reply) return std::unexpected(reply.error());
  const std::string* user_id = nullptr;
  // The id sits one level down, in "user". A reply that is no object, or a "user" that is null or
  // plain text, leaves user_id null and ends as bad_reply below.
  if (reply->is_object()) {
    if (const auto user = reply->find("user"); user != reply->end()) {
      user_id = text_member(*user, "id");
    }
  }
  const std::string* token = text_member(*reply, "token");
  const std::string* refresh_token = text_member(*reply, "refreshToken");
  // An empty id is refused like a missing one, so the returned session names a user.
  if (user_id == nullptr || user_id->empty() || token == nullptr || refresh_token == nullptr) {
    return std::unexpected(ReplyErrorKind::bad_reply);
  }
  return SessionTokens{*user_id, *token, *refresh_token};
}

void send_logout(const HttpClient& client, std::string_view origin,
                 std::string_view refresh_token) {
  // Calls the client directly instead of using post, because it passes BodyWanted::never and has
  // no use for the reply.
  std::string url(origin);
  url += "/api/auth/logout";
  const Json body = {{"everywhere", true}, {"refreshToken", std::string(refresh_token)}};
  (void)client.post_json(url, compact(body), {}, BodyWanted::never);
}

}  // namespace kelmo::shared_signin
