#include "src/main/dispatcher.hpp"

#include <string_view>
#include <vector>

#include "src/fendal/fendal_commands.hpp"
#include "src/file_manager/fm_commands.hpp"
#include "src/main/command_task.hpp"
#include "src/main/names_by_length.hpp"
#include "src/main/own_page.hpp"
#include "src/main/speech.hpp"
#include "src/main/window_commands.hpp"
#include "src/remote/remote_commands.hpp"
#include "src/signin/signin_commands.hpp"
#include "src/system_monitor/gpu_command.hpp"
#include "src/system_monitor/process_commands.hpp"
#include "src/system_monitor/program_commands.hpp"
#include "src/system_monitor/snapshot_command.hpp"
#include "src/terminal/terminal_commands.hpp"
#include "src/update/update_commands.hpp"

namespace kelmo::shell {
namespace {

using Serve = void (*)(fw::Invoke&);

struct Command {
  std::string_view name;
  Serve serve;
};

// Synchronous commands answer before the dispatcher returns.
template <fw::CommandResult (*Body)(const fw::Invoke&)>
void now(fw::Invoke& invoke) {
  invoke.resolver.answer(Body(invoke));
}

// Task commands whose wrapper moves the call onto the runtime.
template <void (*Wrapper)(fw::Invoke&&)>
void wrapper_task(fw::Invoke& invoke) {
  Wrapper(std::move(invoke));
}

// File commands, which the dispatcher moves onto the blocking pool: reads
// side by side, changes one at a time.
template <fw::CommandResult (*Body)(const fw::Invoke&)>
void file_read(fw::Invoke& invoke) {
  spawn_file_read(std::move(invoke), Body);
}

template <fw::CommandResult (*Body)(const fw::Invoke&)>
void file_change(fw::Invoke& invoke) {
  spawn_file_change(std::move(invoke), Body);
}

// Task commands that the dispatcher itself moves onto the runtime.
template <fw::CommandResult (*Body)(const fw::Invoke&)>
void task(fw::Invoke& invoke) {
  spawn_command(std::move(invoke), Body);
}

// The sign-in commands take the shell's own-page test with the call.
signin::OwnPageTest own_page_test() {
  return [](const fw::Invoke& call) { return is_own_page(call); };
}

template <fw::CommandResult (*Body)(const fw::Invoke&, const signin::OwnPageTest&)>
void now_on_own_page(fw::Invoke& invoke) {
  invoke.resolver.answer(Body(invoke, own_page_test()));
}

template <void (*Wrapper)(fw::Invoke&&, signin::OwnPageTest)>
void wrapper_task_on_own_page(fw::Invoke& invoke) {
  Wrapper(std::move(invoke), own_page_test());
}

namespace fm = kelmo::file_manager;
namespace fendal = kelmo::fendal;
namespace update = kelmo::update;
namespace sysmon = kelmo::system_monitor;
namespace pty = kelmo::terminal;
namespace rd = kelmo::remote;

constexpr Command commands[] = {
    {"fm_list", file_read<fm::fm_list>},
    {"fm_copy", file_change<fm::fm_copy>},
    {"fm_move", file_change<fm::fm_move>},
    {"fm_open", now<fm::fm_open>},
    {"tts_stop", now<tts_stop>},
    {"pty_kill", now<pty::pty_kill>},
    {"fm_roots", now<fm::fm_roots>},
    {"fm_props", file_read<fm::fm_props>},
    {"fm_trash", file_change<fm::fm_trash>},
    {"fm_mkdir", file_change<fm::fm_mkdir>},
    {"tts_speak", now<tts_speak>},
    {"pty_spawn", now<pty::pty_spawn>},
    {"pty_write", wrapper_task<pty::pty_write>},
    {"fm_rename", file_change<fm::fm_rename>},
    {"fm_search", file_read<fm::fm_search>},
    {"sysmon_run", now<sysmon::sysmon_run>},
    {"pty_shells", now<pty::pty_shells>},
    {"pty_resize", now<pty::pty_resize>},
    {"fm_preview", file_read<fm::fm_preview>},
    {"sysmon_kill", now<sysmon::sysmon_kill>},
    {"sysmon_gpus", now<sysmon::sysmon_gpus>},
    {"fm_new_file", file_change<fm::fm_new_file>},
    {"tts_available", now<tts_available>},
    {"kelmo_rd_info", wrapper_task<rd::kelmo_rd_info>},
    {"sysmon_startup", now<sysmon::sysmon_startup>},
    {"kelmo_rd_start", wrapper_task<rd::kelmo_rd_start>},
    {"sysmon_snapshot", now<sysmon::sysmon_snapshot>},
    {"sysmon_services", now<sysmon::sysmon_services>},
    {"sysmon_priority", now<sysmon::sysmon_priority>},
    {"kelmo_gate_open", now<kelmo_gate_open>},
    {"kelmo_gate_show", now<kelmo_gate_open>},
    {"kelmo_app_ready", now<kelmo_app_ready>},
    {"kelmo_window_ctl", task<kelmo_window_ctl>},
    {"sysmon_processes", now<sysmon::sysmon_processes>},
    {"kelmo_open_window", task<kelmo_open_window>},
    {"kelmo_signin_mint", wrapper_task_on_own_page<signin::kelmo_signin_mint>},
    {"kelmo_update_begin", now<update::kelmo_update_begin>},
    {"kelmo_update_chunk", now<update::kelmo_update_chunk>},
    {"sysmon_app_windows", now<sysmon::sysmon_app_windows>},
    {"kelmo_fendal_begin", now<fendal::kelmo_fendal_begin>},
    {"kelmo_fendal_chunk", now<fendal::kelmo_fendal_chunk>},
    {"kelmo_signin_share", wrapper_task_on_own_page<signin::kelmo_signin_share>},
    {"kelmo_signin_state", now_on_own_page<signin::kelmo_signin_state>},
    {"kelmo_fendal_cancel", now<fendal::kelmo_fendal_cancel>},
    {"kelmo_fendal_launch", now<fendal::kelmo_fendal_launch>},
    {"kelmo_signin_forget", wrapper_task_on_own_page<signin::kelmo_signin_forget>},
    {"kelmo_update_install", now<update::kelmo_update_install>},
    {"kelmo_fendal_install", wrapper_task<fendal::kelmo_fendal_install>},
    {"kelmo_open_app_window", now<kelmo_open_app_window>},
    {"kelmo_rd_new_password", wrapper_task<rd::kelmo_rd_new_password>},
    {"kelmo_rd_set_password", wrapper_task<rd::kelmo_rd_set_password>},
    {"kelmo_fendal_installed", wrapper_task<fendal::kelmo_fendal_installed>},
    {"kelmo_signin_forget_here", wrapper_task_on_own_page<signin::kelmo_signin_forget_here>},
};

using CommandNames = NamesByLength<commands>;

const Command* find_command(std::string_view name) { return CommandNames::find(name); }

}  // namespace

std::vector<std::string_view> dispatched_command_names() {
  std::vector<std::string_view> names;
  for (const Command& command : commands) names.push_back(command.name);
  return names;
}

bool is_dispatched(std::string_view name) { return find_command(name) != nullptr; }

bool command_dispatcher(fw::Invoke& invoke) {
  const Command* command = find_command(invoke.command);
  if (command == nullptr) return false;
  command->serve(invoke);
  return true;
}

}  // namespace kelmo::shell
