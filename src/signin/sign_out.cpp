#include "src/signin/sign_out.hpp"

#include "shared-signin/src/folder.hpp"

namespace kelmo::signin {

SigninResult<bool> sign_out_everywhere(const SigninContext& context) {
  auto lock = shared_signin::acquire_device_lock(context.dir, context.lock_wait);
  if (!lock) return signin_failure(words::busy);

  const auto record = shared_signin::load_shared_record(context.names);
  if (!record) return signin_failure(words::no_vault);
  const bool existed = record->has_value();
  // The server is told first; a sign-out goes on when it cannot be reached.
  if (existed) send_logout(context.client, context.origin, (*record)->refresh_token);

  if (!shared_signin::vault_clear(context.names)) return signin_failure(words::no_vault);
  shared_signin::write_signed_out_at(context.dir);
  return existed;
}

}  // namespace kelmo::signin
