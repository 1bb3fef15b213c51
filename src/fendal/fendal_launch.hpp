// Starting an installed platform program that the store page points at: a
// program file, or the folder it was installed in.
#pragma once

#include <expected>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace kelmo::fendal {

inline constexpr std::string_view not_a_kelmo_program_text = "not a Kelmo program";
inline constexpr std::string_view not_installed_text = "not installed";
inline constexpr std::string_view no_program_in_folder_text = "no program in this folder";

// Whether the path, lower-cased, holds the maker word in Latin or Persian
// script.
bool names_kelmo_program(std::string_view path);

// The folder's entries that count as programs: names ending in ".exe" that
// do not begin with "unins" (which also keeps uninstallers out), in
// listing order. Entries that cannot be read are skipped.
std::expected<std::vector<std::filesystem::path>, std::string> find_launchable_programs(
    const std::filesystem::path& folder);

// Which program a launch of `path` (double quotes at its ends removed)
// starts: the path itself when it is a file, else the folder's first
// launchable program in path order.
std::expected<std::filesystem::path, std::string> choose_program(std::string_view path);

// Opens the chosen program with the default application of its type, as
// the system's shell would, not waiting for it.
std::expected<void, std::string> launch_kelmo_program(std::string_view path);

}  // namespace kelmo::fendal
