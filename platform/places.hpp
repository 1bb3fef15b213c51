// Where browsing starts: the user's home folder and the roots of the file
// system ("drives").
#pragma once

#include <string>
#include <vector>

namespace platform {

// The home folder: USERPROFILE when set, else HOME; "" when neither is set
// or the value is not valid UTF-8.
std::string home_folder();

// The roots of the file system that answer, in a stable order.
std::vector<std::string> drive_roots();

}  // namespace platform
