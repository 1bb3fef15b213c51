// Each command family answers only in the build of its own app; which app a
// build is, is fixed by its compiled-in panel address. A family's gate names
// what that address holds in its app's build, and the text its commands
// answer in any other.
#pragma once

#include <string_view>

#include "framework/core/result.hpp"

namespace kelmo::app_gate {

class AppGate {
 public:
  constexpr AppGate(std::string_view marker, std::string_view refusal)
      : marker_(marker), refusal_(refusal) {}

  // Passes when `panel_url` holds the marker (a plain, case-sensitive
  // substring test); otherwise fails with the refusal.
  fw::Result<void> check(std::string_view panel_url) const;
  // The same over this build's panel address: the first step of every
  // command of the family.
  fw::Result<void> check() const;

 private:
  std::string_view marker_;
  std::string_view refusal_;
};

}  // namespace kelmo::app_gate
