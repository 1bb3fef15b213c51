// Stand-in engines for the tests: small shell scripts at the engine's
// install places that record their arguments and print a chosen output.
#pragma once

#include <filesystem>
#include <string>

#include "tests/support/temp_folder.hpp"

namespace kelmo::remote::testing {

// Writes an engine at `path` that prints `output`; its arguments go one a
// line to `path` + ".args".
inline void write_engine(const std::filesystem::path& path, const std::string& output = "") {
  std::filesystem::create_directories(path.parent_path());
  kelmo::testing::write_file(path.string() + ".out", output);
  kelmo::testing::write_file(path,
                             "#!/bin/sh\nprintf '%s\\n' \"$@\" > \"$0.args\"\ncat \"$0.out\"\n");
  std::filesystem::permissions(path, std::filesystem::perms::owner_all);
}

inline std::string engine_arguments(const std::filesystem::path& path) {
  return kelmo::testing::read_file(path.string() + ".args");
}

}  // namespace kelmo::remote::testing
