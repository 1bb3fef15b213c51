/*
 * Builds a throwaway XDG desktop on disk and points the process's environment at it, so that
 * opening an item starts a shell script that logs its arguments. The constructor does all the
 * setup. Afterwards the methods share only the record file: the script writes it, last_open and
 * wait_for_open read it, and forget_opens deletes it.
 */
#include "tests/support/test_desktop.hpp"

#include <stdio.h>
#include <stdlib.h>

#include <fstream>

#include "tests/support/call_log.hpp"

namespace kelmo::testing {
namespace {

void write_text(const std::filesystem::path& file, const std::string& text) {
  std::filesystem::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
}

}  // namespace

const TestDesktop& TestDesktop::get() {
  // Built by the first caller; the language makes callers on other threads wait until the
  // constructor is done.
  static const TestDesktop desktop;
  return desktop;
}

TestDesktop::TestDesktop() : root_(P_tmpdir), record_(root_ / "opened") {
  const std::filesystem::path opener = root_ / "bin" / "opener";
  write_text(opener, "#!/bin/sh\n" + record_call_lines(record_.string()));
  // The file is written without an execute bit, and the Exec line could not start it.
  std::filesystem::permissions(opener, std::filesystem::perms::owner_all);

  std::string types;
  std::string defaults = "[Default Applications]\n";
  for (const std::string& type : opener_types) {
    types += type + ";";
    defaults += type + "=kelmo-test-opener.desktop\n";
  }
  write_text(root_ / "data" / "applications" / "kelmo-test-opener.desktop",
             "[Desktop Entry]\nType=Application\nName=Test opener\nExec=" + opener.string() +
                 " %f\nMimeType=" + types + "\n");
  write_text(root_ / "config" / "mimeapps.list", defaults);
  std::filesystem::create_directories(root_ / "system");
  // XDG_DATA_DIRS below hides /usr/share; this link brings back its MIME data but not its
  // applications.
  std::filesystem::create_directory_symlink("/usr/share/mime", root_ / "system" / "mime");

  setenv("XDG_DATA_HOME", (root_ / "data").c_str(), 1);
  setenv("XDG_CONFIG_HOME", (root_ / "config").c_str(), 1);
  setenv("XDG_DATA_DIRS", (root_ / "system").c_str(), 1);
  unsetenv("XDG_CURRENT_DESKTOP");
  setenv("GIO_USE_VFS", "local", 1);
  // Nothing here creates this socket, so a connection fails instead of reaching the user's bus.
  setenv("DBUS_SESSION_BUS_ADDRESS", ("unix:path=" + (root_ / "no-bus").string()).c_str(), 1);
}

std::optional<std::vector<std::string>> TestDesktop::last_open() const {
  auto opens = recorded_calls(read_file(record_));
  if (opens.empty()) return std::nullopt;
  return std::move(opens.back());
}

std::optional<std::vector<std::string>> TestDesktop::wait_for_open(
    std::chrono::milliseconds limit) const {
  // The poll's own result is not needed: after a timeout the second read answers nullopt.
  eventually([&] { return last_open().has_value(); }, limit);
  return last_open();
}

void TestDesktop::forget_opens() const {
  std::error_code ignored;
  // With an error code, remove does not throw when a deletion fails, and a missing record is no
  // error.
  std::filesystem::remove(record_, ignored);
}

}  // namespace kelmo::testing
