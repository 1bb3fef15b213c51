#include "tests/update/test_support.hpp"

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>

#include "tests/support/argument_record.hpp"

namespace kelmo::testing {

ScopedEnv::ScopedEnv(std::string name, const std::string& value) : name_(std::move(name)) {
  if (const char* previous = std::getenv(name_.c_str())) previous_ = previous;
  setenv(name_.c_str(), value.c_str(), 1);
}

ScopedEnv::~ScopedEnv() {
  if (previous_) {
    setenv(name_.c_str(), previous_->c_str(), 1);
  } else {
    unsetenv(name_.c_str());
  }
}

TempFolder::TempFolder() {
  std::string pattern = (std::filesystem::temp_directory_path() / "installer-test-XXXXXX").string();
  if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
  root_ = pattern;
  tmpdir_.emplace("TMPDIR", root_.string());
}

TempFolder::~TempFolder() {
  tmpdir_.reset();
  std::error_code ignored;
  std::filesystem::remove_all(root_, ignored);
}

std::string read_file(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

void write_file(const std::filesystem::path& file, const std::string& bytes) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out << bytes;
}

StandInPrograms::StandInPrograms(const std::filesystem::path& root)
    : bin_(root / "stand-in-bin"),
      records_(root / "stand-in-calls"),
      path_("PATH", (root / "stand-in-bin").string() + ":/usr/bin:/bin") {
  std::filesystem::create_directories(bin_);
  std::filesystem::create_directories(records_);
}

void StandInPrograms::add(const std::string& name, int exit_code, const std::string& output) {
  const std::filesystem::path output_file = records_ / (name + ".output");
  write_file(output_file, output);
  const std::filesystem::path record = records_ / (name + ".args");
  const std::filesystem::path script = bin_ / name;
  write_file(script, "#!/bin/sh\n" + record_arguments_line(record.string()) + "cat '" +
                         output_file.string() +
                         "'\n"
                         "exit " +
                         std::to_string(exit_code) + "\n");
  std::filesystem::permissions(script, std::filesystem::perms::owner_all);
}

std::optional<std::vector<std::string>> StandInPrograms::last_call(const std::string& name) const {
  const std::filesystem::path record = records_ / (name + ".args");
  if (!std::filesystem::exists(record)) return std::nullopt;
  return recorded_arguments(read_file(record));
}

std::optional<std::vector<std::string>> StandInPrograms::wait_for_call(
    const std::string& name, std::chrono::milliseconds limit) const {
  const auto deadline = std::chrono::steady_clock::now() + limit;
  while (std::chrono::steady_clock::now() < deadline) {
    if (auto call = last_call(name)) return call;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return last_call(name);
}

void StandInPrograms::forget_calls(const std::string& name) const {
  std::filesystem::remove(records_ / (name + ".args"));
}

}  // namespace kelmo::testing
