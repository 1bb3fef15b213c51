/*
 * Makes a uniquely named folder, removes it on destruction, and reads and writes whole files as
 * unchanged bytes.
 */
#include "tests/shared_signin/support/temp_dir.hpp"

#include <fstream>
#include <sstream>
#include <stdexcept>

#include <stdlib.h>

namespace signin_test {

TempDir::TempDir() {
  std::string pattern = (std::filesystem::temp_directory_path() / "kelmo-signin-test-XXXXXX");
  // mkdtemp replaces the six X's in place, so pattern holds the real name afterwards.
  if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
  path_ = pattern;
}

TempDir::~TempDir() {
  // The error_code overload keeps a failed removal from throwing out of the destructor.
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}

void write_file(const std::filesystem::path& path, const std::string& content) {
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  file << content;
}

std::string read_file(const std::filesystem::path& path) {
  std::ifstream file(path, std::ios::binary);
  std::ostringstream text;
  text << file.rdbuf();
  return text.str();
}

}  // namespace signin_test
