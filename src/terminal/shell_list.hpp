// The shells a Terminal page can offer: the user's login shell first, then
// the other shells the system lists that are there, one entry per shell.
// Nothing is started and nothing kept.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace kelmo::terminal {

// Where the system lists its shells.
inline constexpr std::string_view system_shells_file = "/etc/shells";

// Whether something can be examined at `path`, links followed.
bool path_exists(const std::string& path);

// The paths a shells file lists, in order: its lines without the white
// space around them, blank lines and comments ("#") left out. Nothing when
// the file cannot be read.
std::vector<std::string> listed_shells(const std::string& shells_file);

// {shells: [{id, name, path}...]}: `login` first, always; then each listed
// path that exists, unless an earlier entry has the same file name and is
// the same file (as /bin/bash and /usr/bin/bash are where /bin is a link to
// /usr/bin). `id` is the program's file name, `name` "shell-" + id.
nlohmann::json list_shells(const std::string& login, const std::vector<std::string>& listed);

// The list for this machine: the login shell and the system's shells file.
nlohmann::json list_shells();

}  // namespace kelmo::terminal
