// A desktop of the test process's own, for what opens items with their
// default application: the XDG data, configuration and system folders in a
// fresh folder, with the system's MIME database linked in (so content types
// are known) and one application, the opener, which a mimeapps.list makes
// the default for `opener_types`. The opener is a real program that records
// the arguments of each start. No session bus is reachable.
//
// The desktop is set up once per process, at its first use, and must come
// before anything in the process asks GIO about files or applications: GIO
// reads these folders once.
#pragma once

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "tests/support/eventually.hpp"
#include "tests/support/temp_folder.hpp"

namespace kelmo::testing {

// The content types the opener is the default for; any other type (such as
// "image/png") has no application at all.
inline const std::vector<std::string> opener_types = {
    "text/plain", "application/pdf", "application/x-ms-dos-executable", "application/x-msdownload"};

class TestDesktop {
 public:
  // The desktop lives in the system's temporary folder (whatever TMPDIR a
  // test sets meanwhile) and is removed when the process exits.
  static const TestDesktop& get();

  // The arguments of the opener's last start, once it has started.
  std::optional<std::vector<std::string>> last_open() const;
  std::optional<std::vector<std::string>> wait_for_open(
      std::chrono::milliseconds limit = generous_limit) const;
  void forget_opens() const;

 private:
  TestDesktop();
  TempFolder root_;
  std::filesystem::path record_;
};

}  // namespace kelmo::testing
