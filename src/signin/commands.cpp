#include <exception>

#include "framework/core/app.hpp"
#include "framework/core/args.hpp"
#include "framework/core/url.hpp"
#include "kelmo/build_settings.hpp"
#include "shared-signin/src/folder.hpp"
#include "src/signin/jobs.hpp"
#include "src/signin/signin_commands.hpp"
#include "src/signin/signin_log.hpp"

namespace kelmo::signin {
namespace {

fw::Result<std::shared_ptr<fw::Window>> calling_window(const fw::Invoke& invoke) {
  if (invoke.app != nullptr) {
    if (auto window = invoke.app->window(invoke.window_label)) return window;
  }
  return fw::fail("no window labelled " + invoke.window_label);
}

fw::Result<std::shared_ptr<fw::Window>> own_calling_window(const fw::Invoke& invoke,
                                                           const OwnPageTest& is_own_page) {
  FW_TRY(window, calling_window(invoke));
  if (!is_own_page(invoke)) return fw::fail(std::string(words::not_own_page));
  return window;
}

// Runs a job on the blocking pool; one that does not complete answers "worker".
template <class Job>
SigninResult<bool> run_job(fw::App& app, Job job) {
  try {
    return app.runtime().run_blocking(std::move(job));
  } catch (...) {
    return signin_failure(words::worker);
  }
}

fw::CommandResult as_answer(SigninResult<bool> result) {
  if (!result) return fw::fail(std::move(result).error());
  return nlohmann::json(*result);
}

void spawn(fw::Invoke&& invoke, std::function<fw::CommandResult(const fw::Invoke&)> body) {
  fw::App* app = invoke.app;
  if (app == nullptr) {
    invoke.resolver.reject("no application");
    return;
  }
  app->runtime().spawn([invoke = std::move(invoke), body = std::move(body)]() mutable {
    fw::CommandResult result;
    try {
      result = body(invoke);
    } catch (...) {
      result = fw::fail(std::string(words::worker));
    }
    invoke.resolver.answer(std::move(result));
  });
}

// mint and share: the argument first, then the own-page test, then the switch.
using TokenJob = SigninResult<bool> (*)(std::filesystem::path, const std::string&);

fw::CommandResult token_command(const fw::Invoke& invoke, const OwnPageTest& is_own_page,
                                std::string_view argument, TokenJob job) {
  FW_TRY_VOID(calling_window(invoke));
  FW_TRY(text, fw::arg<std::string>(invoke, argument));
  if (!is_own_page(invoke)) return fw::fail(std::string(words::not_own_page));
  if (!shared_signin_enabled()) return false;
  auto dir = shared_signin::signin_dir();
  return as_answer(run_job(
      *invoke.app, [job, dir = std::move(dir), text = std::move(text)] { return job(dir, text); }));
}

}  // namespace

fw::CommandResult kelmo_signin_state(const fw::Invoke& invoke, const OwnPageTest& is_own_page) {
  FW_TRY_VOID(own_calling_window(invoke, is_own_page));
  bool signed_in = false;
  if (shared_signin_enabled()) {
    const auto record = shared_signin::load_shared_record(signin_setup().names);
    signed_in = record && record->has_value();
  }
  // Written out by hand, like the other fixed-order payloads.
  return nlohmann::json::parse(signed_in ? R"({"signed_in":true})" : R"({"signed_in":false})");
}

void kelmo_signin_mint(fw::Invoke&& invoke, OwnPageTest is_own_page) {
  spawn(std::move(invoke), [is_own_page = std::move(is_own_page)](const fw::Invoke& call) {
    return token_command(call, is_own_page, "access", signin_mint_task);
  });
}

void kelmo_signin_share(fw::Invoke&& invoke, OwnPageTest is_own_page) {
  spawn(std::move(invoke), [is_own_page = std::move(is_own_page)](const fw::Invoke& call) {
    return token_command(call, is_own_page, "ticket", signin_adopt_task);
  });
}

SigninResult<bool> run_forget_job(fw::App& app) {
  if (!shared_signin_enabled()) return false;
  return run_job(app, [dir = shared_signin::signin_dir()] { return signin_forget_task(dir); });
}

void kelmo_signin_forget(fw::Invoke&& invoke, OwnPageTest is_own_page) {
  spawn(std::move(invoke),
        [is_own_page = std::move(is_own_page)](const fw::Invoke& call) -> fw::CommandResult {
          FW_TRY_VOID(own_calling_window(call, is_own_page));
          return as_answer(run_forget_job(*call.app));
        });
}

void kelmo_signin_forget_here(fw::Invoke&& invoke, OwnPageTest is_own_page) {
  spawn(std::move(invoke),
        [is_own_page = std::move(is_own_page)](const fw::Invoke& call) -> fw::CommandResult {
          FW_TRY(window, own_calling_window(call, is_own_page));
          auto existed = run_forget_job(*call.app);
          if (!existed) return fw::fail(std::move(existed).error());
          // Take in our own marker first, so that the watcher does not clear this
          // window a second time and send it to the start address.
          last_seen_signout_at().exchange(
              shared_signin::read_signed_out_at(shared_signin::signin_dir()));
          log_signin("forget: this app clears its cookies now");
          const std::string panel(kelmo::build::panel_url);
          const bool navigable = fw::parse_url(panel).has_value();
          window->clear_browsing_data([weak = std::weak_ptr<fw::Window>(window), panel, navigable] {
            if (auto target = weak.lock(); target && navigable) target->navigate(panel);
          });
          return nlohmann::json(*existed);
        });
}

}  // namespace kelmo::signin
