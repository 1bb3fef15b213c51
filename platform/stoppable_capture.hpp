// Capturing a program's standard output while staying able to give up on
// it: a run that a stop request interrupts ends the program (and whatever it
// started) instead of waiting for it, so that a sampling thread never keeps
// its owner from shutting down.
#pragma once

#include <expected>
#include <stop_token>
#include <string>

#include "platform/process.hpp"

namespace platform {

inline constexpr std::string_view capture_stopped_text = "the run was stopped";

// Starts the program with standard input empty and standard error dropped,
// reads all of its standard output and waits for it, like run_capture. When
// `stop` is requested before the program has ended, the program and its
// children are killed and the run fails with capture_stopped_text. The
// program runs without a console window of its own.
std::expected<CapturedRun, std::string> run_capture_until_stopped(const ProgramCall& call,
                                                                  std::stop_token stop);

}  // namespace platform
