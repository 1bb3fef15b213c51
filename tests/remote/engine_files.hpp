// Stand-in engines for the tests: small shell scripts at the engine's
// install places that record their calls (see call_log.hpp) and print a
// chosen output.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "tests/support/call_log.hpp"
#include "tests/support/temp_folder.hpp"

namespace kelmo::remote::testing {

// Writes an engine at `path` that prints `output`; its calls go to `path`
// + ".calls".
inline void write_engine(const std::filesystem::path& path, const std::string& output = "") {
  std::filesystem::create_directories(path.parent_path());
  kelmo::testing::write_file(path.string() + ".out", output);
  kelmo::testing::write_file(path, "#!/bin/sh\n" +
                                       kelmo::testing::record_call_lines(path.string() + ".calls") +
                                       "/bin/cat '" + path.string() + ".out'\n");
  std::filesystem::permissions(path, std::filesystem::perms::owner_all);
}

// The engine's last call, once it was called.
inline std::optional<kelmo::testing::Call> last_engine_call(const std::filesystem::path& path) {
  auto calls = kelmo::testing::recorded_calls(kelmo::testing::read_file(path.string() + ".calls"));
  if (calls.empty()) return std::nullopt;
  return std::move(calls.back());
}

}  // namespace kelmo::remote::testing
