#include "src/system_monitor/program_commands.hpp"

#include <gtest/gtest.h>

#include "framework/headless/backend.hpp"
#include "manifest/generated_context.hpp"
#include "src/system_monitor/gpu_command.hpp"
#include "src/system_monitor/gpu_sampler.hpp"
#include "src/system_monitor/program_runner.hpp"
#include "tests/support/app_build.hpp"
#include "tests/support/stand_in_programs.hpp"

namespace kelmo::system_monitor {
namespace {

using kelmo::testing::StandInPrograms;
using nlohmann::json;

const std::string refusal = "system monitor commands are only available in the System Monitor app";

std::string rejection(const fw::CommandResult& result) {
  return result ? "answered " + result->dump() : result.error();
}

// The detached interpreter writes its log a moment after the start returns.
std::vector<kelmo::testing::Call> calls_once_logged(const StandInPrograms& tools) {
  return tools.wait_for_calls("cmd", 1);
}

TEST(ProgramCommands, the_build_of_another_app_refuses_them_before_any_program_runs) {
  KELMO_NOT_IN_APP("system-monitor");
  StandInPrograms tools(StandInPrograms::Rest::nothing);
  for (const char* name : {"powershell", "cmd", "nvidia-smi"}) tools.add(name, 0, "[]");
  fw::App app(kelmo::generated_context(nullptr), std::make_unique<fw::HeadlessBackend>());
  struct Case {
    const char* command;
    fw::CommandResult (*serve)(const fw::Invoke&);
    json args;
  };
  for (const Case& c : {Case{"sysmon_services", sysmon_services, json::object()},
                        Case{"sysmon_startup", sysmon_startup, json::object()},
                        Case{"sysmon_app_windows", sysmon_app_windows, json::object()},
                        Case{"sysmon_run", sysmon_run, {{"cmd", "notepad"}}},
                        Case{"sysmon_gpus", sysmon_gpus, json::object()}}) {
    fw::Invoke invoke = fw::direct_invoke(app, c.command, c.args);
    EXPECT_EQ(rejection(c.serve(invoke)), refusal) << c.command;
  }
  EXPECT_TRUE(tools.calls("powershell").empty());
  EXPECT_TRUE(tools.calls("cmd").empty());
  EXPECT_TRUE(tools.calls("nvidia-smi").empty());
  EXPECT_EQ(app.try_state<GpuSampler>(), nullptr);
}

TEST(ProgramCommands, pass_the_gate_and_run_their_programs_in_the_system_monitor_build) {
  KELMO_ONLY_IN_APP("system-monitor");
  StandInPrograms tools(StandInPrograms::Rest::nothing);
  for (const char* name : {"powershell", "cmd"}) tools.add(name, 0, "[7]");
  fw::App app(kelmo::generated_context(nullptr), std::make_unique<fw::HeadlessBackend>());
  auto answer_of = [&](const char* command, fw::CommandResult (*serve)(const fw::Invoke&),
                       json args) {
    return rejection(serve(fw::direct_invoke(app, command, std::move(args))));
  };
  EXPECT_EQ(answer_of("sysmon_services", sysmon_services, json::object()),
            "answered {\"services\":[7]}");
  EXPECT_EQ(answer_of("sysmon_startup", sysmon_startup, json::object()),
            "answered {\"startup\":[7]}");
  EXPECT_EQ(answer_of("sysmon_app_windows", sysmon_app_windows, json::object()),
            "answered {\"pids\":[7]}");
  EXPECT_EQ(answer_of("sysmon_run", sysmon_run, {{"cmd", "notepad"}}), "answered null");
  EXPECT_EQ(tools.calls("powershell").size(), 3u);
  EXPECT_EQ(calls_once_logged(tools),
            (std::vector<std::vector<std::string>>{{"/c", "start", "", "notepad"}}));
}

TEST(ProgramCommands, run_reads_its_command_line_before_the_gate) {
  for (const json& args : {json::object(), json{{"cmd", 5}}, json{{"cmd", nullptr}}}) {
    fw::Invoke invoke;
    invoke.command = "sysmon_run";
    invoke.args = args;
    const std::string answer = rejection(sysmon_run(invoke));
    EXPECT_NE(answer, refusal) << args;
    EXPECT_NE(answer.find("cmd"), std::string::npos) << answer;
  }
}

TEST(CommandLine, goes_trimmed_to_start_as_one_argument_after_an_empty_title) {
  StandInPrograms tools(StandInPrograms::Rest::nothing);
  tools.add("cmd", "exit 1");  // as when "start" finds no such program
  EXPECT_EQ(start_command_line("  \"C:\\Program Files\\x.exe\" --flag a&b \t\n"), json(nullptr));
  EXPECT_EQ(calls_once_logged(tools),
            (std::vector<std::vector<std::string>>{
                {"/c", "start", "", "\"C:\\Program Files\\x.exe\" --flag a&b"}}));
}

TEST(CommandLine, of_nothing_but_blanks_is_empty_and_starts_nothing) {
  StandInPrograms tools(StandInPrograms::Rest::nothing);
  tools.add("cmd", "");
  for (const char* line : {"", "   ", "\t\r\n", "\xE3\x80\x80\xC2\xA0"})  // ideographic space, NBSP
    EXPECT_EQ(rejection(start_command_line(line)), "empty") << line;
  EXPECT_TRUE(tools.calls("cmd").empty());
}

TEST(CommandLine, without_the_interpreter_answers_the_start_error) {
  StandInPrograms tools(StandInPrograms::Rest::nothing);
  EXPECT_EQ(rejection(start_command_line("notepad")), "No such file or directory (os error 2)");
}

}  // namespace
}  // namespace kelmo::system_monitor
