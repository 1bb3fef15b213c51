// Which of the platform's desktop programs are installed: the system's
// uninstall entries whose publisher or key name carries the maker word,
// read through PowerShell. Every failure on the way gives an empty list.
#pragma once

#include <string_view>

#include <nlohmann/json.hpp>

namespace kelmo::fendal {

// Reads the three Uninstall keys (the machine's, its 32-bit view and the
// user's) and prints the matching entries as one compact JSON array of
// {key, name, version, location, icon}.
extern const std::string_view installed_programs_script;

// The rows of the script's output: an array gives one row per element, a
// lone object one row, anything else (a leading byte-order mark removed,
// white space trimmed) no rows.
nlohmann::json parse_installed_programs(std::string_view output);

// Fills in a missing install folder from the icon path: the folder of the
// icon's file, quotes trimmed and the icon index after "," dropped.
nlohmann::json fix_installed_entry(nlohmann::json entry);

// Runs the script and answers its rows; never fails.
nlohmann::json list_installed_programs();

}  // namespace kelmo::fendal
