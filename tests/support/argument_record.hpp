// How stand-in programs record the arguments they were started with: each
// argument followed by a NUL, written under a temporary name and renamed,
// so a reader never sees half a record.
#pragma once

#include <string>
#include <vector>

namespace kelmo::testing {

// The shell line that writes the arguments of "$@" to `record`.
inline std::string record_arguments_line(const std::string& record) {
  return "for arg in \"$@\"; do printf '%s\\0' \"$arg\"; done > '" + record + ".part'\nmv '" +
         record + ".part' '" + record + "'\n";
}

// The arguments of a record's bytes.
inline std::vector<std::string> recorded_arguments(const std::string& bytes) {
  std::vector<std::string> args;
  std::size_t start = 0;
  for (std::size_t end = bytes.find('\0'); end != std::string::npos;
       start = end + 1, end = bytes.find('\0', start))
    args.push_back(bytes.substr(start, end - start));
  return args;
}

}  // namespace kelmo::testing
