/*
 * Writes and reads the log format: the shell lines put a count before the arguments, and the
 * parser uses that count to find where each call ends.
 */
#include "tests/support/call_log.hpp"

#include <cstdlib>
#include <optional>

namespace kelmo::testing {

std::string record_call_lines(const std::string& log) {
  // The quote closes before .$$ so that the shell expands it to its process id, giving calls
  // running side by side separate part files.
  const std::string part = "'" + log + "'.$$";
  return "{ printf '%s\\0' \"$#\"; for arg in \"$@\"; do printf '%s\\0' \"$arg\"; done; } > " +
         part + "\n/bin/cat " + part + " >> '" + log + "'\n/bin/rm -f " + part + "\n";
}

std::vector<Call> recorded_calls(const std::string& bytes) {
  std::size_t at = 0;
  const auto next_field = [&]() -> std::optional<std::string> {
    const std::size_t end = bytes.find('\0', at);
    if (end == std::string::npos) return std::nullopt;
    std::string field = bytes.substr(at, end - at);
    at = end + 1;
    return field;
  };
  std::vector<Call> calls;
  while (const auto count = next_field()) {
    Call call;
    for (unsigned long left = std::strtoul(count->c_str(), nullptr, 10); left > 0; --left) {
      auto argument = next_field();
      // An incomplete last record is dropped whole.
      if (!argument) return calls;
      call.push_back(std::move(*argument));
    }
    calls.push_back(std::move(call));
  }
  return calls;
}

}  // namespace kelmo::testing
