// The blocking halves of the sign-in commands. Each builds its own context,
// holds the device lock while it changes the record, logs one line and
// answers true (or, for the forget job, whether a record existed) or the
// failure word.
#pragma once

#include <filesystem>
#include <string>

#include "src/signin/context.hpp"

namespace kelmo::signin {

// The page's access token becomes a ticket, the ticket a session, and the
// session's refresh token the shared record.
SigninResult<bool> signin_mint_task(std::filesystem::path dir, const std::string& access);

// A ticket the page already holds becomes a session and the shared record.
SigninResult<bool> signin_adopt_task(std::filesystem::path dir, const std::string& ticket);

// Signs out everywhere.
SigninResult<bool> signin_forget_task(std::filesystem::path dir);

}  // namespace kelmo::signin
