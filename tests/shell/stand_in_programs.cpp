/*
 * Puts a fresh folder at the front of PATH, writes executable shell scripts into it and reads back
 * the logs they leave beside themselves. PATH belongs to the whole process, so the constructor
 * saves it and the destructor restores it; overlapping instances must end in reverse order.
 */
#include "stand_in_programs.hpp"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace kelmo::shell::testing {

StandInPrograms::StandInPrograms() {
  std::string pattern =
      (std::filesystem::temp_directory_path() / "kelmo-stand-ins-XXXXXX").string();
  // mkdtemp replaces the X's in place, so it needs the string's own writable buffer.
  folder_ = mkdtemp(pattern.data());
  const char* path = std::getenv("PATH");
  saved_path_ = path != nullptr ? path : "";
  setenv("PATH", (folder_.string() + ":" + saved_path_).c_str(), 1);
}

StandInPrograms::~StandInPrograms() {
  setenv("PATH", saved_path_.c_str(), 1);
  // The error_code form keeps a failed removal from throwing out of the destructor.
  std::error_code ignored;
  std::filesystem::remove_all(folder_, ignored);
}

// The call is logged before `body` runs, so a body that exits still leaves its line: arguments -r
// and 0 give "-r|0". Adding a name again replaces the script but keeps its log.
void StandInPrograms::add(const std::string& name, const std::string& body) {
  const std::filesystem::path program = folder_ / name;
  std::ofstream script(program);
  // /bin/sh by its full path: PATH may hold nothing but the stand-ins.
  script << "#!/bin/sh\n"
         << "log='" << (folder_ / (name + ".log")).string() << "'\n"
         << "line=''; sep=''\n"
         << "for a in \"$@\"; do line=\"$line$sep$a\"; sep='|'; done\n"
         << "printf '%s\\n' \"$line\" >> \"$log\"\n"
         << body << "\n";
  script.close();
  chmod(program.c_str(), 0755);
}

// A program that has not run has no log file; the stream then fails to open and the list is empty.
std::vector<std::string> StandInPrograms::calls(const std::string& name) const {
  std::vector<std::string> lines;
  std::ifstream log(folder_ / (name + ".log"));
  for (std::string line; std::getline(log, line);) lines.push_back(line);
  return lines;
}

void StandInPrograms::hide_the_rest() { setenv("PATH", folder_.c_str(), 1); }

}  // namespace kelmo::shell::testing
