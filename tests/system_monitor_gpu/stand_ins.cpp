#include "stand_ins.hpp"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>

namespace kelmo::system_monitor::testing {
namespace {

constexpr std::string_view end_of_call = "\x1e";

}  // namespace

StandIns::StandIns() {
  std::string pattern = (std::filesystem::temp_directory_path() / "kelmo-sysgpu-XXXXXX").string();
  folder_ = mkdtemp(pattern.data());
  const char* path = std::getenv("PATH");
  saved_path_ = path != nullptr ? path : "";
  setenv("PATH", folder_.c_str(), 1);
}

StandIns::~StandIns() {
  setenv("PATH", saved_path_.c_str(), 1);
  std::error_code ignored;
  std::filesystem::remove_all(folder_, ignored);
}

void StandIns::add(const std::string& name, const std::string& body) {
  const std::filesystem::path program = folder_ / name;
  std::ofstream script(program);
  // Programs by their full paths: PATH holds nothing but the stand-ins.
  script << "#!/bin/sh\n"
         << "log='" << (folder_ / (name + ".log")).string() << "'\n"
         << "for a in \"$@\"; do printf '%s\\n' \"$a\" >> \"$log\"; done\n"
         << "printf '" << end_of_call << "\\n' >> \"$log\"\n"
         << body << "\n";
  script.close();
  chmod(program.c_str(), 0755);
}

void StandIns::add_printing(const std::string& name, const std::string& output) {
  const std::filesystem::path text = folder_ / (name + "." + std::to_string(++printed_) + ".out");
  std::ofstream(text, std::ios::binary) << output;
  add(name, "/bin/cat '" + text.string() + "'");
}

std::vector<std::vector<std::string>> StandIns::calls(const std::string& name) const {
  std::vector<std::vector<std::string>> calls;
  std::ifstream log(folder_ / (name + ".log"));
  std::vector<std::string> call;
  for (std::string line; std::getline(log, line);) {
    if (line == end_of_call) {
      calls.push_back(std::move(call));
      call.clear();
    } else {
      call.push_back(line);
    }
  }
  return calls;
}

}  // namespace kelmo::system_monitor::testing
