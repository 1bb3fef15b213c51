// Test helpers shared by the installer tests: a private temporary folder
// used as the system's, and stand-in programs placed first on PATH that
// record their arguments and end with a chosen exit code.
#pragma once

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace kelmo::testing {

// Sets an environment variable for the life of the object, then restores
// the earlier value (or its absence).
class ScopedEnv {
 public:
  ScopedEnv(std::string name, const std::string& value);
  ~ScopedEnv();
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;

 private:
  std::string name_;
  std::optional<std::string> previous_;
};

// A fresh folder, removed with everything in it at the end; TMPDIR points
// at it meanwhile, so the download folders land inside.
class TempFolder {
 public:
  TempFolder();
  ~TempFolder();
  const std::filesystem::path& path() const { return root_; }

 private:
  std::filesystem::path root_;
  std::optional<ScopedEnv> tmpdir_;
};

std::string read_file(const std::filesystem::path& file);
void write_file(const std::filesystem::path& file, const std::string& bytes);

// Programs of the given names on a PATH that otherwise holds only the
// system's own folders. Each call is recorded (the arguments NUL-separated,
// written in one rename so a reader never sees half a record).
class StandInPrograms {
 public:
  explicit StandInPrograms(const std::filesystem::path& root);
  ~StandInPrograms() = default;

  // A program that prints `output` on standard output and exits with
  // `exit_code`.
  void add(const std::string& name, int exit_code, const std::string& output = "");

  // The arguments of the program's last call, once it has been made.
  std::optional<std::vector<std::string>> last_call(const std::string& name) const;
  std::optional<std::vector<std::string>> wait_for_call(
      const std::string& name, std::chrono::milliseconds limit = std::chrono::seconds(10)) const;
  void forget_calls(const std::string& name) const;

 private:
  std::filesystem::path bin_;
  std::filesystem::path records_;
  ScopedEnv path_;
};

}  // namespace kelmo::testing
