// The platform's remote-desktop engine: a program of its own, installed
// beside the shell or under Program Files, which the commands find afresh
// each time and start with one option.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "framework/core/result.hpp"

namespace kelmo::remote {

inline constexpr std::string_view engine_not_installed_text = "engine not installed";

// Where the engine may be installed; an absent place drops its candidates.
struct EnginePlaces {
  std::optional<std::filesystem::path> own_folder;  // the running program's folder
  std::optional<std::string> program_files;         // ProgramFiles
  std::optional<std::string> program_w6432;         // ProgramW6432
};

// The places of this process.
EnginePlaces engine_places_here();

// The candidate paths in the order they are tried.
std::vector<std::filesystem::path> engine_candidates(const EnginePlaces& places);

// The first candidate that is a regular file (links followed).
std::optional<std::filesystem::path> find_remote_engine(const EnginePlaces& places);

// The error text of a command that finds no engine.
std::string engine_not_installed();

// Runs the engine with `option`, no input, and answers its standard output
// as text without the white space around it, or why it could not start.
// Standard error and the exit code are of no interest.
fw::Result<std::string> run_engine_capture(const std::filesystem::path& engine,
                                           std::string_view option);

}  // namespace kelmo::remote
