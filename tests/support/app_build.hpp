// Which app this build is, as its built-in panel address names it. A test
// that holds in one app's build only says so with these macros and is
// skipped, with the reason, in the other builds.
#pragma once

#include <gtest/gtest.h>

#include <string_view>

#include "kelmo/build_settings.hpp"

namespace kelmo::testing {

// "file-manager", "terminal", "system-monitor" or "remote-desktop": the
// path segment after "/app/" in the panel address, up to its query.
constexpr std::string_view built_app() {
  constexpr std::string_view marker = "/app/";
  std::string_view path = build::panel_url.substr(build::panel_url.find(marker) + marker.size());
  return path.substr(0, path.find('?'));
}

constexpr bool built_as(std::string_view app) { return built_app() == app; }

}  // namespace kelmo::testing

// The rest of the test runs only in the build of `app`.
#define KELMO_ONLY_IN_APP(app)                                            \
  if (!::kelmo::testing::built_as(app))                                   \
  GTEST_SKIP() << "holds only in the " << (app) << " build; this is the " \
               << ::kelmo::testing::built_app() << " build"

// The rest of the test runs in every build but the one of `app`, whose
// family passes its gate there.
#define KELMO_NOT_IN_APP(app)          \
  if (::kelmo::testing::built_as(app)) \
  GTEST_SKIP() << "the " << (app) << " family passes its gate in the " << (app) << " build"
