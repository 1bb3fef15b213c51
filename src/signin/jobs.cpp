/*
 * Runs the blocking jobs that write or remove the shared sign-in record. Mint and adopt turn away
 * blank input, take the device lock and meet in one helper, which trades a ticket for a session
 * and writes that session's refresh token to the vault; mint has to obtain the ticket first.
 * Forget leaves the whole sequence to sign_out_everywhere. A failure travels back as a word, which
 * also ends up in the log line.
 */
#include "src/signin/jobs.hpp"

#include "src/signin/sign_out.hpp"
#include "src/signin/signin_log.hpp"
#include "text/unicode.hpp"
#include "text/utf8.hpp"

namespace kelmo::signin {
namespace {

// Exchange the ticket and store the session's record; the lock is held.
SigninResult<bool> store_session_of(const SigninContext& context, std::string_view ticket) {
  const auto tokens = exchange_ticket(context.client, context.origin, ticket);
  if (!tokens) return signin_failure(reply_error_word(tokens.error()));
  // The session's access token is not needed here: the page has its own.
  const auto record = shared_signin::make_shared_record(tokens->user_id, tokens->refresh_token);
  // A record that cannot be built and a vault that refuses the write give the same word, so
  // callers cannot tell them apart.
  if (!record) return signin_failure(words::no_vault);
  if (!shared_signin::vault_store(context.names, shared_signin::shared_record_to_json(*record))) {
    return signin_failure(words::no_vault);
  }
  return true;
}

// Hands the result back unchanged, so that a job can log and return in one expression on every
// path.
SigninResult<bool> logged(std::string_view job, SigninResult<bool> result) {
  log_signin(std::string(job) + ": " +
             (result ? std::string("shared record written") : result.error()));
  return result;
}

bool is_blank(std::string_view text) { return kelmo::text::trim_white_space(text).empty(); }

}  // namespace

SigninResult<bool> signin_mint_task(std::filesystem::path dir, const std::string& access) {
  const SigninContext context = make_signin_context(std::move(dir));
  // Tested before the lock, so blank input fails without waiting for another holder and without a
  // web call.
  if (is_blank(access)) return logged("mint", signin_failure(words::bad_token));
  auto lock = shared_signin::acquire_device_lock(context.dir, context.lock_wait);
  if (!lock) return logged("mint", signin_failure(words::busy));
  // The token goes out exactly as the page gave it.
  const auto ticket = mint_ticket(context.client, context.origin, access);
  auto result = ticket ? store_session_of(context, *ticket)
                       : SigninResult<bool>(signin_failure(reply_error_word(ticket.error())));
  // Reached after a failed exchange too, since errors are carried in `result` rather than returned
  // early; the log write happens outside the lock.
  lock->release();
  return logged("mint", std::move(result));
}

SigninResult<bool> signin_adopt_task(std::filesystem::path dir, const std::string& ticket) {
  const SigninContext context = make_signin_context(std::move(dir));
  if (is_blank(ticket)) return logged("adopt", signin_failure(words::bad_ticket));
  auto lock = shared_signin::acquire_device_lock(context.dir, context.lock_wait);
  if (!lock) return logged("adopt", signin_failure(words::busy));
  auto result = store_session_of(context, ticket);
  lock->release();
  return logged("adopt", std::move(result));
}

SigninResult<bool> signin_forget_task(std::filesystem::path dir) {
  const SigninContext context = make_signin_context(std::move(dir));
  // No lock is taken here because sign_out_everywhere takes it itself.
  auto result = sign_out_everywhere(context);
  if (!result) {
    log_signin("forget: " + result.error());
  } else {
    // False is still a success: nothing valid was stored.
    log_signin(*result ? "forget: record removed" : "forget: no record");
  }
  return result;
}

}  // namespace kelmo::signin
