// Starting external programs by name, the way the shell's commands need it:
// detached (not waited for), waited for with its exit code, or waited for
// with its standard output captured. The program is looked up on PATH like a
// shell would, and arguments are passed as they are (no shell in between).
#pragma once

#include <cstdint>
#include <expected>
#include <string>
#include <vector>

namespace platform {

struct ProgramCall {
  std::string program;            // a name looked up on PATH, or a path
  std::vector<std::string> args;  // without the program itself
};

struct CapturedRun {
  int exit_code = 0;   // the program's exit status; 128 + signal when killed by one
  std::string output;  // everything it wrote on standard output
};

// Starts the program and returns without waiting for it; standard input,
// output and error go to the null device. The child is reaped in the
// background so that it never lingers as a zombie.
std::expected<void, std::string> start_detached(const ProgramCall& call);

// Starts the program, waits for it to end, and answers its exit code.
// Standard output and error go to the null device.
std::expected<int, std::string> run_and_wait(const ProgramCall& call);

// Starts the program, reads all of its standard output and waits for it.
// Standard error goes to the null device.
std::expected<CapturedRun, std::string> run_capture(const ProgramCall& call);

// Whether `program` would be found on PATH (or exists, when it holds a "/").
bool program_on_path(const std::string& program);

}  // namespace platform
