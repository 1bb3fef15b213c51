// The hand-off's next address against a plain reading of its rule, and
// against node's URL parser: whatever the text, the path it gives stays on
// the web app when a browser resolves it there.
#include <cstdint>
#include <string>

#include "shared-signin/src/url.hpp"
#include "tests/fuzz/fuzz_check.hpp"
#include "tests/fuzz/node_oracle.hpp"
#include "text/unicode.hpp"
#include "text/utf8.hpp"

namespace {

constexpr std::string_view web_app = "https://app.kelmo.io/";

std::string reference(std::string_view address) {
  std::string_view rest = kelmo::text::trim_white_space(address);
  if (const auto scheme = rest.find("://"); scheme != std::string_view::npos)
    rest = rest.substr(scheme + 3);
  std::size_t start = 0;
  while (start < rest.size() && rest[start] != '/' && rest[start] != '?' && rest[start] != '#')
    ++start;
  if (start == rest.size()) return "/";
  std::string path(rest.substr(start));
  if (path[0] != '/') path.insert(0, "/");
  // The leading run of what browsers read as slashes becomes one "/".
  std::size_t run = 0;
  while (run < path.size() &&
         std::string_view("/\\\t\n\r").find(path[run]) != std::string_view::npos)
    ++run;
  return "/" + path.substr(run);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view address = kelmo::fuzz::as_text(data, size);
  const std::string next = kelmo::shared_signin::sanitize_next(address);
  const std::string report = kelmo::fuzz::shown(address) + " gave " + kelmo::fuzz::shown(next);
  FUZZ_CHECK(next == reference(address), report);
  FUZZ_CHECK(next.starts_with('/'), report);
  // A browser resolves it as a path of the web app, never as another host.
  const nlohmann::json resolved =
      kelmo::fuzz::ask_node("resolve", {kelmo::text::lossy_utf8(next), web_app});
  FUZZ_CHECK(resolved.value("ok", false), report);
  FUZZ_CHECK(resolved["origin"] == "https://app.kelmo.io", report + " -> " + resolved.dump());
  return 0;
}
