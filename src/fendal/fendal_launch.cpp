#include "src/fendal/fendal_launch.hpp"

#include <algorithm>
#include <system_error>

#include "platform/default_application.hpp"
#include "platform/os_error.hpp"
#include "src/fendal/unicode_text.hpp"
#include "text/path_text.hpp"

namespace kelmo::fendal {
namespace {

constexpr std::string_view maker_word_latin = "kelmo";
constexpr std::string_view maker_word_persian = "کلمو";

bool is_launchable_name(const std::filesystem::path& name) {
  const std::string lower = unicode_lower(text::path_text(name));
  return lower.ends_with(".exe") && !lower.starts_with("unins");
}

}  // namespace

bool names_kelmo_program(std::string_view path) {
  const std::string lower = unicode_lower(path);
  return lower.find(maker_word_latin) != std::string::npos ||
         lower.find(maker_word_persian) != std::string::npos;
}

std::expected<std::vector<std::filesystem::path>, std::string> find_launchable_programs(
    const std::filesystem::path& folder) {
  std::error_code error;
  std::filesystem::directory_iterator entries(folder, error);
  if (error) return std::unexpected(platform::os_error_text(error.value()));
  std::vector<std::filesystem::path> programs;
  for (const std::filesystem::directory_iterator end; entries != end; entries.increment(error)) {
    if (error) break;
    if (is_launchable_name(entries->path().filename())) programs.push_back(entries->path());
  }
  return programs;
}

std::expected<std::filesystem::path, std::string> choose_program(std::string_view path) {
  const std::string_view bare = trim_double_quotes(path);
  if (!names_kelmo_program(bare)) return std::unexpected(std::string(not_a_kelmo_program_text));
  std::filesystem::path target(bare);

  std::error_code error;
  const std::filesystem::file_status status = std::filesystem::status(target, error);
  if (error || !std::filesystem::exists(status))
    return std::unexpected(std::string(not_installed_text));
  if (!std::filesystem::is_directory(status)) return target;

  auto programs = find_launchable_programs(target);
  if (!programs) return std::unexpected(programs.error());
  if (programs->empty()) return std::unexpected(std::string(no_program_in_folder_text));
  return *std::min_element(programs->begin(), programs->end());
}

std::expected<void, std::string> launch_kelmo_program(std::string_view path) {
  auto program = choose_program(path);
  if (!program) return std::unexpected(program.error());
  return platform::open_with_default_application(program->string());
}

}  // namespace kelmo::fendal
