// A small blocking HTTPS client for the sign-in calls, over libcurl. It uses
// the system's TLS roots and proxy settings (http_proxy, https_proxy,
// no_proxy) and bounds each phase of a request on its own: connecting,
// waiting for the status and headers, and reading the body.
#pragma once

#include <chrono>
#include <cstddef>
#include <expected>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace kelmo::shared_signin {

struct HttpClientSettings {
  std::string user_agent;                        // empty: none is sent
  std::chrono::milliseconds connect_timeout{0};  // 0: libcurl's own limit
  std::chrono::milliseconds header_timeout{0};   // from the start until the status and headers
  std::chrono::milliseconds body_timeout{0};     // again, for reading the body
  std::size_t max_body_bytes = 1 << 20;          // a longer body counts as unreadable
  std::string ca_file;  // empty: the system's TLS roots; else only this file's certificates
};

struct HttpReply {
  long status = 0;
  std::string body;
  // False when the body was not read: not wanted, too long, cut off or too slow.
  bool body_complete = false;
};

using HttpHeaders = std::vector<std::pair<std::string, std::string>>;

// What the body of a reply is needed for.
enum class BodyWanted { for_success, never };

class HttpClient {
 public:
  explicit HttpClient(HttpClientSettings settings) : settings_(std::move(settings)) {}

  // POSTs `body` as application/json. A reply whose status is outside
  // 200-299 (or any reply, with BodyWanted::never) is answered as soon as its
  // headers have arrived, unread. Fails with a text when no reply arrived in
  // time or a header value cannot be sent.
  std::expected<HttpReply, std::string> post_json(
      const std::string& url, std::string_view body, const HttpHeaders& headers = {},
      BodyWanted wanted = BodyWanted::for_success) const;

  const HttpClientSettings& settings() const { return settings_; }

 private:
  HttpClientSettings settings_;
};

// Whether a text can stand in a header value: no control character other
// than tab, and no DEL. Anything else could split the request.
bool is_sendable_header_value(std::string_view value);

}  // namespace kelmo::shared_signin
