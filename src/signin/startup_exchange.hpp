// The start-up exchange: before any window exists, the stored refresh token
// is traded for a fresh session, the renewed record is stored for all the
// platform's apps, and a hand-off ticket is minted with the new access token.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "src/signin/context.hpp"

namespace kelmo::signin {

// Why the exchange fell back to the app's own sign-in.
enum class HandoffOutcome { no_record, refused, offline, busy, no_vault };

std::string_view handoff_outcome_word(HandoffOutcome outcome);

struct StartupExchange {
  std::optional<HandoffOutcome> fallback;  // nothing: the hand-off succeeded
  // The browser hand-off address on success, else a copy of the start address.
  std::string address;
};

// Runs the exchange with the given context and logs its one line. Sets the
// last-seen sign-out time from the marker first, whatever follows.
StartupExchange run_startup_exchange(const SigninContext& context, std::string_view start_url);

// What the start-up hook calls: logs "start: off" when the shared sign-in is
// off, else runs the exchange with the process's context. The hook may drop
// the answer.
std::string startup_signin_exchange(std::string_view start_url);

}  // namespace kelmo::signin
