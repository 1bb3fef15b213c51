/*
 * Decides which address the application opens at start. With the shared sign-in on, the stored
 * refresh token is traded under the device lock for a one-line outcome: a ticket, which is built
 * into the hand-off address, or a fallback reason, which leaves the start address in use. The
 * vault record is read and replaced within that one locked stretch, and the last-seen sign-out
 * time is state shared with the watcher.
 */
#include "src/signin/startup_exchange.hpp"

#include "shared-signin/src/folder.hpp"
#include "shared-signin/src/url.hpp"
#include "src/signin/enabled.hpp"
#include "src/signin/signin_log.hpp"

namespace kelmo::signin {
namespace {

using shared_signin::ReplyErrorKind;

struct Fallback {
  HandoffOutcome outcome;
};

// The locked part: read, refresh, renew, store, mint. Answers the ticket.
std::expected<std::string, Fallback> exchange_under_lock(const SigninContext& context) {
  const auto loaded = shared_signin::load_shared_record(context.names);
  if (!loaded) return std::unexpected(Fallback{HandoffOutcome::no_vault});
  // Two layers: the outer one says whether the vault could be read, the inner one whether it held
  // a record. Both must pass before the double dereference below.
  if (!*loaded) return std::unexpected(Fallback{HandoffOutcome::no_record});
  const shared_signin::SharedRecord& record = **loaded;

  const auto refreshed = refresh_tokens(context.client, context.origin, record.refresh_token);
  if (!refreshed) {
    // Only a rejection clears the record. Any other error keeps it, so a later start can try the
    // same refresh token again.
    if (refreshed.error() == ReplyErrorKind::rejected) {
      // The server no longer knows this sign-in: nobody should use it again.
      (void)shared_signin::vault_clear(context.names);
      return std::unexpected(Fallback{HandoffOutcome::refused});
    }
    return std::unexpected(Fallback{HandoffOutcome::offline});
  }

  const auto renewed = shared_signin::make_shared_record(record.user_id, refreshed->refresh_token);
  if (!renewed) return std::unexpected(Fallback{HandoffOutcome::no_vault});
  // Stored before the ticket is minted: if minting then fails as offline, the vault already holds
  // the renewed refresh token for the next start.
  if (!shared_signin::vault_store(context.names, shared_signin::shared_record_to_json(*renewed))) {
    return std::unexpected(Fallback{HandoffOutcome::no_vault});
  }

  auto ticket = mint_ticket(context.client, context.origin, refreshed->token);
  if (!ticket) {
    // A rejection at this step removes the record that was written just above.
    if (ticket.error() == ReplyErrorKind::rejected) {
      (void)shared_signin::vault_clear(context.names);
      return std::unexpected(Fallback{HandoffOutcome::refused});
    }
    return std::unexpected(Fallback{HandoffOutcome::offline});
  }
  return std::move(ticket).value();
}

}  // namespace

std::string_view handoff_outcome_word(HandoffOutcome outcome) {
  switch (outcome) {
    case HandoffOutcome::no_record:
      return "no-record";
    case HandoffOutcome::refused:
      return "refused";
    case HandoffOutcome::offline:
      return "offline";
    case HandoffOutcome::busy:
      return "busy";
    case HandoffOutcome::no_vault:
      return "no-vault";
  }
  // Reached only by a value outside the enumerators; leaving out a default case lets compilers
  // warn when a new enumerator has no word.
  return "no-vault";
}

StartupExchange run_startup_exchange(const SigninContext& context, std::string_view start_url) {
  // A sign-out made before this start must never count as news for the watcher.
  last_seen_signout_at().exchange(shared_signin::read_signed_out_at(context.dir));

  // Begins as busy, which stands if the lock is not obtained; otherwise the locked part overwrites
  // it with its own answer.
  std::expected<std::string, Fallback> ticket = std::unexpected(Fallback{HandoffOutcome::busy});
  if (auto lock = shared_signin::acquire_device_lock(context.dir, context.lock_wait)) {
    ticket = exchange_under_lock(context);
    lock->release();
  }

  if (!ticket) {
    log_signin("start: own sign-in (" + std::string(handoff_outcome_word(ticket.error().outcome)) +
               ")");
    return StartupExchange{ticket.error().outcome, std::string(start_url)};
  }
  log_signin("start: shared session \u2192 ticket hand-off");
  return StartupExchange{
      std::nullopt,
      shared_signin::session_url(context.origin, *ticket, shared_signin::sanitize_next(start_url))};
}

std::string startup_signin_exchange(std::string_view start_url) {
  // When off, neither the lock, the vault nor the last-seen sign-out time is touched.
  if (!shared_signin_enabled()) {
    log_signin("start: off");
    return std::string(start_url);
  }
  return run_startup_exchange(make_signin_context(shared_signin::signin_dir()), start_url).address;
}

}  // namespace kelmo::signin
