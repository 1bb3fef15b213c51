// Folders that only the current user may enter, for files that another
// account must neither swap nor redirect (downloaded installers before they
// run). Where the temporary folder is shared by all users, a folder of a
// fixed name there could otherwise be made in advance by someone else.
#pragma once

#include <expected>
#include <filesystem>
#include <string>
#include <string_view>

namespace platform {

inline constexpr std::string_view folder_of_another_user_text =
    "the download folder belongs to another user";

// Creates the folder with its missing parents, the folder itself open to
// the current user alone. An existing folder must be a real folder (not a
// link) owned by the current user; it is then closed to everyone else.
std::expected<void, std::string> create_private_folder(const std::filesystem::path& folder);

}  // namespace platform
