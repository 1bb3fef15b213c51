// A real folder tree in a fresh temporary folder, removed at the end.
#pragma once

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/file_facts.hpp"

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

// Calls `visit` with every item under `folder` (its path relative to
// `folder`, and its kind as the item itself says: links are not followed).
inline void each_item_under(
    const std::filesystem::path& folder,
    const std::function<void(const std::string&, const std::filesystem::directory_entry&)>& visit,
    const std::string& prefix = {}) {
  for (const auto& item : std::filesystem::directory_iterator(folder)) {
    const std::string name = prefix + item.path().filename().string();
    visit(name, item);
    if (item.symlink_status().type() == std::filesystem::file_type::directory)
      each_item_under(item.path(), visit, name + "/");
  }
}

// Every path under `folder`, relative to it.
inline std::set<std::string> tree_under(const std::string& folder) {
  std::set<std::string> found;
  each_item_under(folder, [&](const std::string& name, const auto&) { found.insert(name); });
  return found;
}

// What a folder holds, relative to it: each file with its content, each
// folder with the mark below, each link with its target after the mark.
inline constexpr std::string_view folder_mark = "<folder>";
inline constexpr std::string_view link_mark = "<link>";
inline std::map<std::string, std::string> contents_under(const std::string& folder) {
  std::map<std::string, std::string> found;
  each_item_under(folder, [&](const std::string& name, const auto& item) {
    const auto type = item.symlink_status().type();
    if (type == std::filesystem::file_type::symlink)
      found[name] = std::string(link_mark) + std::filesystem::read_symlink(item.path()).string();
    else if (type == std::filesystem::file_type::directory)
      found[name] = folder_mark;
    else
      found[name] = read_text(item.path().string());
  });
  return found;
}

// The names in `folder` in the order its listing yields them.
inline std::vector<std::string> listing_order(const std::string& folder) {
  std::vector<std::string> names;
  if (auto reader = platform::FolderReader::open(folder))
    while (auto entry = reader->next()) names.push_back(std::move(entry->name));
  return names;
}

}  // namespace kelmo::file_manager::testing
