#include "src/signin/context.hpp"

#include <mutex>

#include "kelmo/build_settings.hpp"

namespace kelmo::signin {
namespace {

std::mutex setup_mutex;

SigninSetup& current_setup() {
  static SigninSetup setup{shared_signin::vault_entry_names(),
                           std::string(kelmo::build::web_app_origin),
                           shared_signin::signin_client_settings()};
  return setup;
}

}  // namespace

std::unexpected<SigninError> signin_failure(std::string_view word) {
  return std::unexpected(SigninError(word));
}

std::string_view reply_error_word(shared_signin::ReplyErrorKind kind) {
  switch (kind) {
    case shared_signin::ReplyErrorKind::rejected:
      return words::refused;
    case shared_signin::ReplyErrorKind::unavailable:
      return words::unavailable;
    case shared_signin::ReplyErrorKind::bad_reply:
      return words::bad_reply;
  }
  return words::bad_reply;
}

SigninSetup signin_setup() {
  std::lock_guard lock(setup_mutex);
  return current_setup();
}

void set_signin_setup(SigninSetup setup) {
  std::lock_guard lock(setup_mutex);
  current_setup() = std::move(setup);
}

SigninContext make_signin_context(std::filesystem::path dir) {
  SigninSetup setup = signin_setup();
  return SigninContext{std::move(setup.names), std::move(dir),
                       std::chrono::milliseconds(shared_signin::device_lock_wait),
                       shared_signin::HttpClient(std::move(setup.client)), std::move(setup.origin)};
}

}  // namespace kelmo::signin
