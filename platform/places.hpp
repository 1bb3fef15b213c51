// Where browsing starts: the user's home folder, the well-known folders in
// it, and the roots of the file system ("drives").
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// The home folder: USERPROFILE whenever it is set, even to an empty value;
// HOME stands in only where USERPROFILE is absent. "" when neither is set
// or the value is not valid UTF-8.
std::string home_folder();

struct WellKnownFolder {
  std::string_view id;           // the place's id: "desktop", "documents", ...
  std::string_view folder_name;  // its folder's name under the home folder
};

// The well-known folders under the home folder, in the order places list
// them. They are found by these English names only.
inline constexpr std::array<WellKnownFolder, 6> well_known_folders{{{"desktop", "Desktop"},
                                                                    {"documents", "Documents"},
                                                                    {"downloads", "Downloads"},
                                                                    {"pictures", "Pictures"},
                                                                    {"music", "Music"},
                                                                    {"videos", "Videos"}}};

// The roots of the file system that answer, in a stable order.
std::vector<std::string> drive_roots();

}  // namespace platform
