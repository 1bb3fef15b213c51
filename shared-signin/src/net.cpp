/*
 * Sends one JSON POST through a libcurl multi handle and blocks until the transfer ends or a time
 * limit passes. The header callback notes the final status and when the headers ended, the body
 * callback collects or refuses bytes, and the loop in post_json measures its limits against those
 * notes. They share one Transfer on the stack of post_json and run on the calling thread, so no
 * locking is needed. Each call makes its own handles and releases them on return.
 */
#include "shared-signin/src/net.hpp"

#include <memory>

#include "shared-signin/src/curl_library.hpp"

namespace kelmo::shared_signin {
namespace {

using Clock = std::chrono::steady_clock;

// The deleters carry the function table because libcurl is reached only through pointers found at
// run time. unique_ptr does not call them for a null handle.
struct EasyCleanup {
  const CurlLibrary* curl;
  void operator()(CURL* easy) const { curl->easy_cleanup(easy); }
};
struct MultiCleanup {
  const CurlLibrary* curl;
  void operator()(CURLM* multi) const { curl->multi_cleanup(multi); }
};
struct ListFree {
  const CurlLibrary* curl;
  void operator()(curl_slist* list) const { curl->slist_free_all(list); }
};

// What one transfer has seen so far; libcurl's callbacks fill it in.
struct Transfer {
  const CurlLibrary* curl = nullptr;
  CURL* easy = nullptr;
  BodyWanted wanted = BodyWanted::for_success;
  std::size_t max_body_bytes = 0;
  bool headers_done = false;
  Clock::time_point headers_done_at;
  // Stays 0 until the final headers are complete, which also keeps wants_body false until then.
  long status = 0;
  std::string body;
  bool stopped_on_purpose = false;  // the body was not wanted, or too long
};

bool wants_body(const Transfer& transfer) {
  return transfer.wanted == BodyWanted::for_success && transfer.status >= 200 &&
         transfer.status <= 299;
}

// The blank line after the final (not 1xx) status's headers ends the header phase.
std::size_t on_header(char* data, std::size_t size, std::size_t count, void* user) {
  auto& transfer = *static_cast<Transfer*>(user);
  const std::string_view line(data, size * count);
  // libcurl passes one header line per call, line ending included and without a terminating null.
  // After a 100 reply the blank line finds status 100, so nothing is recorded and the wait for
  // headers goes on.
  if (line == "\r\n" || line == "\n") {
    long status = 0;
    transfer.curl->easy_getinfo(transfer.easy, CURLINFO_RESPONSE_CODE, &status);
    if (status >= 200) {
      transfer.status = status;
      transfer.headers_done = true;
      transfer.headers_done_at = Clock::now();
    }
  }
  return size * count;
}

std::size_t on_body(char* data, std::size_t size, std::size_t count, void* user) {
  auto& transfer = *static_cast<Transfer*>(user);
  const std::size_t length = size * count;
  // Tested before appending, so the buffer never exceeds the limit: with a limit of 10 and 8 bytes
  // held, 2 more are kept but 3 end the transfer.
  if (!wants_body(transfer) || transfer.body.size() + length > transfer.max_body_bytes) {
    transfer.stopped_on_purpose = true;
    return CURL_WRITEFUNC_ERROR;
  }
  transfer.body.append(data, length);
  return length;
}

// No progress callback: the loop below watches the phase limits itself.
void apply_settings(const CurlLibrary& curl, CURL* easy, const HttpClientSettings& settings) {
  // Keeps libcurl from using signals for its timeouts, which would affect the other threads of the
  // program.
  curl.easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
  curl.easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "https,http");
  if (!settings.user_agent.empty()) {
    curl.easy_setopt(easy, CURLOPT_USERAGENT, settings.user_agent.c_str());
  }
  if (settings.connect_timeout.count() > 0) {
    curl.easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS,
                     static_cast<long>(settings.connect_timeout.count()));
  }
  if (!settings.ca_file.empty()) {
    curl.easy_setopt(easy, CURLOPT_CAINFO, settings.ca_file.c_str());
    // Clears the certificate folder too; otherwise a built-in default folder could add roots
    // beside the chosen file.
    curl.easy_setopt(easy, CURLOPT_CAPATH, nullptr);
  }
}

std::string header_line(const std::string& name, const std::string& value) {
  return name + ": " + value;
}

}  // namespace

bool is_sendable_header_value(std::string_view value) {
  for (char c : value) {
    // As unsigned values, bytes from 0x80 up pass, so UTF-8 text is accepted; as signed ones they
    // would fall below 0x20.
    const auto byte = static_cast<unsigned char>(c);
    if ((byte < 0x20 && byte != '\t') || byte == 0x7F) return false;
  }
  return true;
}

std::expected<HttpReply, std::string> HttpClient::post_json(const std::string& url,
                                                            std::string_view body,
                                                            const HttpHeaders& headers,
                                                            BodyWanted wanted) const {
  for (const auto& [name, value] : headers) {
    if (!is_sendable_header_value(name) || !is_sendable_header_value(value)) {
      return std::unexpected(std::string("a header value cannot be sent"));
    }
  }
  const CurlLibrary* curl = curl_library();
  if (!curl) return std::unexpected(std::string("the HTTP client cannot start"));
  std::unique_ptr<CURL, EasyCleanup> easy(curl->easy_init(), EasyCleanup{curl});
  std::unique_ptr<CURLM, MultiCleanup> multi(curl->multi_init(), MultiCleanup{curl});
  if (!easy || !multi) return std::unexpected(std::string("the HTTP client cannot start"));

  curl_slist* raw_list = nullptr;
  raw_list = curl->slist_append(raw_list, "Accept: */*");
  raw_list = curl->slist_append(raw_list, "Content-Type: application/json");
  raw_list = curl->slist_append(raw_list, "Expect:");  // no 100-continue round trip
  // slist_append copies the text, so the temporary line may vanish right after the call.
  for (const auto& [name, value] : headers) {
    raw_list = curl->slist_append(raw_list, header_line(name, value).c_str());
  }
  std::unique_ptr<curl_slist, ListFree> header_list(raw_list, ListFree{curl});

  Transfer transfer;
  transfer.curl = curl;
  transfer.easy = easy.get();
  transfer.wanted = wanted;
  transfer.max_body_bytes = settings_.max_body_bytes;

  apply_settings(*curl, easy.get(), settings_);
  // Redirects are not followed, libcurl's default, so a 302 comes back as a reply with that status
  // and no body.
  curl->easy_setopt(easy.get(), CURLOPT_URL, url.c_str());
  curl->easy_setopt(easy.get(), CURLOPT_POST, 1L);
  // The size goes with it on the next line: the body is not read as C text.
  // NOLINTNEXTLINE(bugprone-suspicious-stringview-data-usage)
  curl->easy_setopt(easy.get(), CURLOPT_POSTFIELDS, body.data());
  // libcurl keeps only the pointer to the body, so the caller's bytes must stay in place until the
  // transfer ends; blocking here ensures that.
  curl->easy_setopt(easy.get(), CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(body.size()));
  curl->easy_setopt(easy.get(), CURLOPT_HTTPHEADER, header_list.get());
  curl->easy_setopt(easy.get(), CURLOPT_HEADERFUNCTION, on_header);
  curl->easy_setopt(easy.get(), CURLOPT_HEADERDATA, &transfer);
  curl->easy_setopt(easy.get(), CURLOPT_WRITEFUNCTION, on_body);
  curl->easy_setopt(easy.get(), CURLOPT_WRITEDATA, &transfer);
  curl->multi_add_handle(multi.get(), easy.get());

  const auto start = Clock::now();
  // The body's limit starts when the headers end: with 5 s for headers and 10 s for the body,
  // headers at 4 s allow the body until 14 s. Connecting counts towards the header limit, and 0
  // turns a limit off.
  const auto limit_passed = [&](Clock::time_point now) {
    if (!transfer.headers_done) {
      return settings_.header_timeout.count() > 0 && now - start >= settings_.header_timeout;
    }
    return settings_.body_timeout.count() > 0 &&
           now - transfer.headers_done_at >= settings_.body_timeout;
  };

  CURLcode outcome = CURLE_OK;
  // Kept beside outcome because libcurl knows nothing of these limits: on a timeout outcome is
  // still CURLE_OK.
  bool timed_out = false;
  for (;;) {
    int running = 0;
    if (curl->multi_perform(multi.get(), &running) != CURLM_OK) {
      outcome = CURLE_FAILED_INIT;
      break;
    }
    // The only transfer has ended; its result has to be fetched from the message queue, as
    // multi_perform reports just the state of the multi handle.
    if (running == 0) {
      int pending = 0;
      while (CURLMsg* message = curl->multi_info_read(multi.get(), &pending)) {
        if (message->msg == CURLMSG_DONE) outcome = message->data.result;
      }
      break;
    }
    // Checked after multi_perform, so a reply that has just finished wins over a limit that passes
    // at the same moment.
    if (limit_passed(Clock::now())) {
      timed_out = true;
      break;
    }
    // Wakes early on socket activity; the 50 ms cap bounds how late a passed limit is noticed.
    curl->multi_poll(multi.get(), nullptr, 0, 50, nullptr);
  }
  // The easy handle must leave the multi handle before it is cleaned up. After a timeout this also
  // ends the unfinished transfer.
  curl->multi_remove_handle(multi.get(), easy.get());

  // Only a missing status is a failure. Once the headers are in, a broken or slow body still gives
  // a reply, marked incomplete. CURLE_GOT_NOTHING stands in for CURLE_OK, whose text would report
  // no error.
  if (!transfer.headers_done) {
    if (timed_out) return std::unexpected(std::string("no reply in time"));
    return std::unexpected(
        std::string(curl->easy_strerror(outcome == CURLE_OK ? CURLE_GOT_NOTHING : outcome)));
  }
  HttpReply reply;
  reply.status = transfer.status;
  // wants_body is asked again because a 404 with an empty body never reaches on_body and so sets
  // no stop flag. An empty 200 body counts as complete.
  reply.body_complete =
      wants_body(transfer) && !timed_out && !transfer.stopped_on_purpose && outcome == CURLE_OK;
  if (reply.body_complete) reply.body = std::move(transfer.body);
  return reply;
}

}  // namespace kelmo::shared_signin
