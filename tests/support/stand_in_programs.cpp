/*
 * Builds the scripts and reads back what they recorded. Each name has one log in the folder, which
 * its script appends to and the query methods parse afresh on each call, so results follow
 * programs that are still running. The waiting methods repeat that query until enough calls are
 * there.
 */
#include "tests/support/stand_in_programs.hpp"

#include <cstdlib>

namespace kelmo::testing {
namespace {

std::string path_with(const std::filesystem::path& folder, StandInPrograms::Rest rest) {
  switch (rest) {
    case StandInPrograms::Rest::everything: {
      const char* path = std::getenv("PATH");
      return folder.string() + ":" + (path != nullptr ? path : "");
    }
    case StandInPrograms::Rest::system_folders:
      return folder.string() + ":/usr/bin:/bin";
    case StandInPrograms::Rest::nothing:
      break;
  }
  return folder.string();
}

}  // namespace

// The folder is declared before the variable, so it exists when PATH is built, and PATH is put
// back before the folder is removed.
StandInPrograms::StandInPrograms(Rest rest) : path_("PATH", path_with(folder_.path(), rest)) {}

void StandInPrograms::add(const std::string& name, const std::string& body) {
  const std::filesystem::path program = folder_ / name;
  write_file(program, "#!/bin/sh\n" + record_call_lines(log_of(name).string()) + body + "\n");
  std::filesystem::permissions(program, std::filesystem::perms::owner_all);
}

void StandInPrograms::add(const std::string& name, int exit_code, const std::string& output) {
  // The running number gives each added output its own file. Printing it with cat spares `output`
  // any shell quoting.
  const std::filesystem::path text = folder_ / (name + "." + std::to_string(++outputs_) + ".out");
  write_file(text, output);
  add(name, "/bin/cat '" + text.string() + "'\nexit " + std::to_string(exit_code));
}

std::vector<Call> StandInPrograms::calls(const std::string& name) const {
  // Before the first call there is no log; it reads as empty bytes and gives no calls.
  return recorded_calls(read_file(log_of(name)));
}

std::optional<Call> StandInPrograms::last_call(const std::string& name) const {
  auto all = calls(name);
  if (all.empty()) return std::nullopt;
  return std::move(all.back());
}

std::vector<Call> StandInPrograms::wait_for_calls(const std::string& name, std::size_t count,
                                                  std::chrono::milliseconds limit) const {
  std::vector<Call> all;
  eventually(
      [&] {
        all = calls(name);
        return all.size() >= count;
      },
      limit);
  return all;
}

std::optional<Call> StandInPrograms::wait_for_call(const std::string& name,
                                                   std::chrono::milliseconds limit) const {
  auto all = wait_for_calls(name, 1, limit);
  if (all.empty()) return std::nullopt;
  return std::move(all.back());
}

void StandInPrograms::forget_calls(const std::string& name) const {
  std::error_code ignored;
  std::filesystem::remove(log_of(name), ignored);
}

// The variable's saved value is untouched, so the old PATH still returns at the end.
void StandInPrograms::hide_the_rest() { setenv("PATH", folder().c_str(), 1); }

std::filesystem::path StandInPrograms::log_of(const std::string& name) const {
  return folder_ / (name + ".calls");
}

}  // namespace kelmo::testing
