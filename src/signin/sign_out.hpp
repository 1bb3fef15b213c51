// Signing out everywhere: the web API logs the stored refresh token out, the
// shared record is deleted, and the signed-out marker is advanced so that the
// platform's other apps notice and sign themselves out.
#pragma once

#include "src/signin/context.hpp"

namespace kelmo::signin {

// Whether a valid record existed; "busy" or "no-vault" on failure. The whole
// run holds the device lock.
SigninResult<bool> sign_out_everywhere(const SigninContext& context);

}  // namespace kelmo::signin
