// A real folder tree in a fresh temporary folder, removed at the end.
#pragma once

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "tests/support/temp_folder.hpp"

namespace kelmo::file_manager::testing {

class TempTree {
 public:
  std::string root() const { return root_.path().string(); }
  std::string path(const std::string& relative) const { return (root_ / relative).string(); }

  std::string file(const std::string& relative, const std::string& content = {}) const {
    const std::filesystem::path where = root_ / relative;
    std::filesystem::create_directories(where.parent_path());
    std::ofstream(where, std::ios::binary) << content;
    return where.string();
  }
  std::string folder(const std::string& relative) const {
    std::filesystem::create_directories(root_ / relative);
    return path(relative);
  }
  std::string link(const std::string& relative, const std::string& target) const {
    std::filesystem::create_directories((root_ / relative).parent_path());
    std::filesystem::create_symlink(target, root_ / relative);
    return path(relative);
  }

 private:
  // Beside the test's data folder when there is one, so that the trees lie
  // on the volume of the home trash that they are sent to.
  static std::filesystem::path base() {
    const char* data_home = std::getenv("XDG_DATA_HOME");
    return data_home ? std::filesystem::path(data_home).parent_path() / "trees"
                     : std::filesystem::temp_directory_path();
  }

  kelmo::testing::TempFolder root_{base()};
};

// Works in `folder` until the end of the scope, then returns.
class ScopedWorkingFolder {
 public:
  explicit ScopedWorkingFolder(const std::string& folder)
      : previous_(std::filesystem::current_path()) {
    std::filesystem::current_path(folder);
  }
  ~ScopedWorkingFolder() { std::filesystem::current_path(previous_); }
  ScopedWorkingFolder(const ScopedWorkingFolder&) = delete;
  ScopedWorkingFolder& operator=(const ScopedWorkingFolder&) = delete;

 private:
  std::filesystem::path previous_;
};

inline std::string read_text(const std::string& path) { return kelmo::testing::read_file(path); }

inline bool exists_no_follow(const std::string& path) {
  struct stat info {};
  return lstat(path.c_str(), &info) == 0;
}

}  // namespace kelmo::file_manager::testing
