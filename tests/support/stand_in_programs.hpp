// Small shell scripts that stand in for the programs the code under test
// runs: written into a fresh folder that goes on PATH for the life of the
// fixture, and removed with it. Each records every call it gets (see
// call_log.hpp), then does what the test asked.
#pragma once

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "tests/support/call_log.hpp"
#include "tests/support/eventually.hpp"
#include "tests/support/scoped_variable.hpp"
#include "tests/support/temp_folder.hpp"

namespace kelmo::testing {

class StandInPrograms {
 public:
  // What PATH holds beside the stand-ins, which always come first.
  enum class Rest {
    everything,      // the test's own PATH: the stand-ins only shadow programs of their names
    system_folders,  // only /usr/bin and /bin, whatever the test's PATH holds
    nothing,         // no other program can be found
  };

  explicit StandInPrograms(Rest rest = Rest::everything);

  // A program that records its arguments, then runs `body` (sh text; a
  // program it runs is best named by its full path, in case PATH holds
  // nothing else).
  void add(const std::string& name, const std::string& body);
  // A program that records its arguments, prints `output` as it is and
  // exits with `exit_code`.
  void add(const std::string& name, int exit_code, const std::string& output = "");

  // Every call of `name` made so far, in order.
  std::vector<Call> calls(const std::string& name) const;
  // The last call of `name`, once one was made.
  std::optional<Call> last_call(const std::string& name) const;
  // The calls of `name` as soon as there are `count` of them, or those made
  // within `limit`.
  std::vector<Call> wait_for_calls(const std::string& name, std::size_t count,
                                   std::chrono::milliseconds limit = generous_limit) const;
  // The last call of `name`, as soon as there is one, or nothing after `limit`.
  std::optional<Call> wait_for_call(const std::string& name,
                                    std::chrono::milliseconds limit = generous_limit) const;
  void forget_calls(const std::string& name) const;

  // Leaves nothing but the stand-ins on PATH from now on.
  void hide_the_rest();

  // The folder on PATH that holds the programs.
  const std::filesystem::path& folder() const { return folder_.path(); }

 private:
  std::filesystem::path log_of(const std::string& name) const;

  TempFolder folder_;
  ScopedVariable path_;
  int outputs_ = 0;
};

}  // namespace kelmo::testing
