// Stand-ins for the programs the system monitor runs (powershell,
// nvidia-smi, cmd): small shell scripts in a fresh folder that is the whole
// PATH for the life of the fixture, so that no real program of those names
// is ever reached. Each records every call's arguments in its own log.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace kelmo::system_monitor::testing {

class StandIns {
 public:
  StandIns();
  ~StandIns();
  StandIns(const StandIns&) = delete;
  StandIns& operator=(const StandIns&) = delete;

  // A program that records its arguments, then runs `body` (sh text).
  void add(const std::string& name, const std::string& body);
  // A program that records its arguments and prints `output` as it is.
  void add_printing(const std::string& name, const std::string& output);
  // Every recorded call of `name`, each as its list of arguments.
  std::vector<std::vector<std::string>> calls(const std::string& name) const;

  const std::filesystem::path& folder() const { return folder_; }

 private:
  std::filesystem::path folder_;
  std::string saved_path_;
  int printed_ = 0;
};

}  // namespace kelmo::system_monitor::testing
