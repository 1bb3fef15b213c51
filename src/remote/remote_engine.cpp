#include "src/remote/remote_engine.hpp"

#include <cstdlib>
#include <system_error>

#include "platform/own_executable.hpp"
#include "platform/process.hpp"
#include "text/unicode.hpp"
#include "text/utf8.hpp"

namespace kelmo::remote {
namespace {

std::optional<std::string> text_variable(const char* name) {
  const char* value = std::getenv(name);
  if (value == nullptr || !text::is_utf8(value)) return std::nullopt;
  return std::string(value);
}

}  // namespace

EnginePlaces engine_places_here() {
  EnginePlaces places;
  if (auto executable = platform::own_executable_path();
      executable && executable->has_parent_path())
    places.own_folder = executable->parent_path();
  places.program_files = text_variable("ProgramFiles");
  places.program_w6432 = text_variable("ProgramW6432");
  return places;
}

std::vector<std::filesystem::path> engine_candidates(const EnginePlaces& places) {
  std::vector<std::filesystem::path> candidates;
  if (places.own_folder)
    candidates.push_back(*places.own_folder / "engine" / "kelmoremotedesktop.exe");
  for (const auto& program_files : {places.program_files, places.program_w6432}) {
    if (!program_files) continue;
    const std::filesystem::path folder =
        std::filesystem::path(*program_files) / "KelmoRemoteDesktop";
    candidates.push_back(folder / "KelmoRemoteDesktop.exe");
    candidates.push_back(folder / "kelmoremotedesktop.exe");
  }
  return candidates;
}

std::optional<std::filesystem::path> find_remote_engine(const EnginePlaces& places) {
  for (const auto& candidate : engine_candidates(places)) {
    std::error_code error;
    if (std::filesystem::is_regular_file(candidate, error)) return candidate;
  }
  return std::nullopt;
}

std::string engine_not_installed() { return std::string(engine_not_installed_text); }

fw::Result<std::string> run_engine_capture(const std::filesystem::path& engine,
                                           std::string_view option) {
  FW_TRY(run, platform::run_capture({engine.string(), {std::string(option)}}));
  return std::string(text::trim_white_space(text::lossy_utf8(run.output)));
}

}  // namespace kelmo::remote
