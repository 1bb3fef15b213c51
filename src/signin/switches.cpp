/*
 * Answers the sign-in switches on the command line and turns the result into an exit code. The
 * arguments are searched first, and a context is built only when a switch is found; then the vault
 * is either read or cleared through sign_out_everywhere. Results go to `out`, a failed sign-out to
 * `err`.
 */
#include "src/signin/switches.hpp"

#include <algorithm>

#include "shared-signin/src/folder.hpp"
#include "src/signin/sign_out.hpp"

namespace kelmo::signin {
namespace {

bool has_argument(std::span<const std::string> arguments, std::string_view wanted) {
  // Compares whole arguments, so "--kelmo-signout=1" does not match.
  return std::ranges::any_of(arguments, [&](const std::string& a) { return a == wanted; });
}

int print_state(const SigninContext& context, std::ostream& out) {
  // Read without the lock and without any web call; a store failure reads as
  // signed out.
  const auto record = shared_signin::load_shared_record(context.names);
  const bool signed_in = record && record->has_value();
  out << (signed_in ? "shared sign-in: signed in\n" : "shared sign-in: signed out\n") << std::flush;
  return 0;
}

int sign_out(const SigninContext& context, std::ostream& out, std::ostream& err) {
  const auto outcome = sign_out_everywhere(context);
  if (!outcome) {
    err << "shared sign-in: sign-out failed (" << outcome.error() << ")\n" << std::flush;
    // The only non-zero code here; a sign-out that found no record still ends with 0.
    return 2;
  }
  out << (*outcome ? "shared sign-in: signed out (record removed)\n"
                   : "shared sign-in: signed out (no record)\n")
      << std::flush;
  return 0;
}

}  // namespace

bool has_signin_switch(std::span<const std::string> arguments) {
  return has_argument(arguments, state_switch) || has_argument(arguments, signout_switch);
}

std::optional<int> run_signin_switch(std::span<const std::string> arguments, std::ostream& out,
                                     std::ostream& err) {
  // Nothing tells the caller to carry on with its normal start.
  if (!has_signin_switch(arguments)) return std::nullopt;
  const SigninContext context = make_signin_context(shared_signin::signin_dir());
  if (has_argument(arguments, state_switch)) return print_state(context, out);
  // The sign-out switch must be present here: one of the two was found, and it was not the state
  // switch.
  return sign_out(context, out, err);
}

}  // namespace kelmo::signin
