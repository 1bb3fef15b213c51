#include "src/signin/enabled.hpp"

#include <cstdlib>
#include <string>

#include "text/unicode.hpp"
#include "text/utf8.hpp"

namespace kelmo::signin {

bool shared_signin_enabled() {
  const char* value = std::getenv(std::string(shared_signin_variable).c_str());
  if (value == nullptr || !kelmo::text::is_utf8(value)) return true;
  return kelmo::text::trim_white_space(value) != "0";
}

std::atomic<std::int64_t>& last_seen_signout_at() {
  static std::atomic<std::int64_t> last_seen{0};
  return last_seen;
}

}  // namespace kelmo::signin
