// Everything the shell core calls of this app's shared sign-in:
//
//   main, before it builds the application:
//     if (auto code = signin::run_signin_switch(arguments, std::cout, std::cerr)) return *code;
//   the start-up hook, before the windows (it checks KELMO_SHARED_SIGNIN itself):
//     signin::startup_signin_exchange(start_url);
//   the start-up hook, after the main window and its offline handler:
//     if (signin::shared_signin_enabled()) signin::start_signout_watch(main_window, start_url);
//   the dispatcher, by command name, handing over its own-page test:
//     kelmo_signin_state (synchronous), kelmo_signin_mint, kelmo_signin_share,
//     kelmo_signin_forget, kelmo_signin_forget_here (tasks: they take the call and answer it
//     later).
#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "framework/core/invoke.hpp"
#include "framework/core/window.hpp"
#include "src/signin/context.hpp"
#include "src/signin/enabled.hpp"
#include "src/signin/startup_exchange.hpp"
#include "src/signin/switches.hpp"

namespace fw {
class App;
}

namespace kelmo::signin {

// The shell core's test that a call comes from the application's own page.
using OwnPageTest = std::function<bool(const fw::Invoke&)>;

// {"signed_in": bool}: true only when the shared sign-in is on and the store
// holds a valid record. Read on the calling thread, without the lock.
fw::CommandResult kelmo_signin_state(const fw::Invoke& invoke, const OwnPageTest& is_own_page);

// Task commands: each moves the call into a task of the runtime, runs its job
// on the blocking pool and answers true/false or the failure word.
void kelmo_signin_mint(fw::Invoke&& invoke, OwnPageTest is_own_page);   // argument `access`
void kelmo_signin_share(fw::Invoke&& invoke, OwnPageTest is_own_page);  // argument `ticket`
void kelmo_signin_forget(fw::Invoke&& invoke, OwnPageTest is_own_page);
// Also clears the calling window's browsing data and sends it to the panel address.
void kelmo_signin_forget_here(fw::Invoke&& invoke, OwnPageTest is_own_page);

// Both forget commands: false at once when the shared sign-in is off, else
// the forget job on the blocking pool ("worker" when it does not complete).
SigninResult<bool> run_forget_job(fw::App& app);

// One check for a sign-out made elsewhere: when the marker is newer than the
// last one seen, clears the window's browsing data and then sends it to
// `address`. Answers whether the window is still there to watch.
bool handle_signed_out_elsewhere(const std::shared_ptr<fw::Window>& window,
                                 std::string_view address);

inline constexpr std::chrono::milliseconds signout_watch_period{1500};

// The watcher thread's body: a check every period until one answers false.
void signout_watch_thread(std::shared_ptr<fw::Window> window, const std::string& address,
                          std::chrono::milliseconds period = signout_watch_period);

// The main window's event handler: a check whenever it gains focus.
void on_focus_signout_check(const std::weak_ptr<fw::Window>& window, const std::string& address,
                            fw::WindowEvent event);

// Installs on_focus_signout_check as the main window's event handler (the
// window has one handler; this takes it) and starts the detached watcher thread.
void start_signout_watch(const std::shared_ptr<fw::Window>& main_window, std::string start_url);

}  // namespace kelmo::signin
