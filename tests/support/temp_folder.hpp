// Temporary folders for tests: fresh, private, and removed with everything
// in them when the test lets go of them.
#pragma once

#include <filesystem>
#include <string>

#include "tests/support/scoped_variable.hpp"

namespace kelmo::testing {

class TempFolder {
 public:
  // A fresh folder in the system's temporary folder.
  TempFolder();
  // A fresh folder in `base`, which is made when it is missing.
  explicit TempFolder(const std::filesystem::path& base);
  ~TempFolder();
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  const std::filesystem::path& path() const { return path_; }
  std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

 private:
  std::filesystem::path path_;
};

// A fresh folder that is the system's temporary folder (TMPDIR) for its
// life, so that what the code under test puts there goes with it.
class SystemTempFolder {
 public:
  SystemTempFolder() : tmpdir_("TMPDIR", folder_.path().string()) {}

  const std::filesystem::path& path() const { return folder_.path(); }
  std::filesystem::path operator/(const std::string& name) const { return folder_ / name; }

 private:
  TempFolder folder_;
  ScopedVariable tmpdir_;
};

// The whole content of `file` ("" when it cannot be read).
std::string read_file(const std::filesystem::path& file);
// Makes `file` hold exactly `bytes`.
void write_file(const std::filesystem::path& file, const std::string& bytes);

}  // namespace kelmo::testing
