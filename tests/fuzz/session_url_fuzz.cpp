// The hand-off address built from any ticket and any next address: node's
// URL parser reads it as the session page of the web app, with exactly one
// ticket and one next parameter that decode back to what went in.
#include <cstdint>
#include <string>

#include "shared-signin/src/url.hpp"
#include "tests/fuzz/fuzz_check.hpp"
#include "tests/fuzz/node_oracle.hpp"
#include "text/utf8.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto inputs = kelmo::fuzz::parts(kelmo::fuzz::as_text(data, size), 2);
  const std::string_view ticket = inputs[0];
  const std::string next = kelmo::shared_signin::sanitize_next(inputs[1]);
  const std::string url = kelmo::shared_signin::session_url("https://app.kelmo.io", ticket, next);
  const std::string report = kelmo::fuzz::shown(url);
  FUZZ_CHECK(kelmo::text::is_utf8(url), report);

  const nlohmann::json tickets = kelmo::fuzz::ask_node("params", {url, "ticket"});
  FUZZ_CHECK(tickets.value("ok", false), report);
  FUZZ_CHECK(tickets["url"]["origin"] == "https://app.kelmo.io" &&
                 tickets["url"]["pathname"] == "/api/sso/session" && tickets["url"]["hash"] == "",
             report);
  // Node decodes the parameters as UTF-8, so bytes that are not UTF-8 come
  // back as U+FFFD, the same as everywhere else.
  FUZZ_CHECK(tickets["values"].size() == 1 &&
                 kelmo::fuzz::from_hex(tickets["values"][0].get<std::string>()) ==
                     kelmo::text::lossy_utf8(ticket),
             report);
  const nlohmann::json nexts = kelmo::fuzz::ask_node("params", {url, "next"});
  FUZZ_CHECK(
      nexts["values"].size() == 1 && kelmo::fuzz::from_hex(nexts["values"][0].get<std::string>()) ==
                                         kelmo::text::lossy_utf8(next),
      report);
  return 0;
}
