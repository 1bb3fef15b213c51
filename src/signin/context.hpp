// What a sign-in operation works with, and the words its failures are shown as.
#pragma once

#include <chrono>
#include <expected>
#include <filesystem>
#include <string>
#include <string_view>

#include "shared-signin/src/lock.hpp"
#include "shared-signin/src/vault.hpp"
#include "shared-signin/src/web_api.hpp"

namespace kelmo::signin {

// The failure words pages, logs and the command line see.
namespace words {
inline constexpr std::string_view busy = "busy";
inline constexpr std::string_view refused = "refused";
inline constexpr std::string_view no_vault = "no-vault";
inline constexpr std::string_view unavailable = "unavailable";
inline constexpr std::string_view bad_reply = "bad-reply";
inline constexpr std::string_view bad_token = "bad-token";
inline constexpr std::string_view bad_ticket = "bad-ticket";
inline constexpr std::string_view worker = "worker";
inline constexpr std::string_view not_own_page = "no";
}  // namespace words

// A sign-in failure, shown by its word (or a failure's own text).
using SigninError = std::string;
template <class T>
using SigninResult = std::expected<T, SigninError>;

std::unexpected<SigninError> signin_failure(std::string_view word);
std::string_view reply_error_word(shared_signin::ReplyErrorKind kind);

// The parts of a context that the build decides: the credential-store entry,
// the web API's origin and the client's settings. Tests point them at a
// private keyring entry and a local server.
struct SigninSetup {
  shared_signin::VaultEntryNames names;
  std::string origin;
  shared_signin::HttpClientSettings client;
};

// The build's setup, unless set_signin_setup replaced it for this process.
SigninSetup signin_setup();
void set_signin_setup(SigninSetup setup);

struct SigninContext {
  shared_signin::VaultEntryNames names;
  std::filesystem::path dir;
  std::chrono::milliseconds lock_wait;
  shared_signin::HttpClient client;
  std::string origin;
};

// A context of the process's setup, the given sign-in folder and the 3 s wait.
SigninContext make_signin_context(std::filesystem::path dir);

}  // namespace kelmo::signin
