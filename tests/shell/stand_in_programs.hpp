// Small shell scripts that stand in for external programs (which, spd-say,
// reg): written into a fresh folder that goes first on PATH for the life of
// the fixture. Each records its arguments, one call a line, in its own log.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace kelmo::shell::testing {

class StandInPrograms {
 public:
  StandInPrograms();
  ~StandInPrograms();
  StandInPrograms(const StandInPrograms&) = delete;
  StandInPrograms& operator=(const StandInPrograms&) = delete;

  // A program that logs its arguments, then runs `body` (shell text).
  void add(const std::string& name, const std::string& body);
  // Every recorded call of `name`: its arguments joined by "|".
  std::vector<std::string> calls(const std::string& name) const;
  // Leaves nothing but the stand-ins on PATH, so that real programs of the
  // same names (and every other program) cannot be found.
  void hide_the_rest();

  const std::filesystem::path& folder() const { return folder_; }

 private:
  std::filesystem::path folder_;
  std::string saved_path_;
};

}  // namespace kelmo::shell::testing
