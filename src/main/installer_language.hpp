// The interface language the installer chose, read back from its registry
// value through the reg program: "fa", "en", "ar" or "".
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "framework/core/app_description.hpp"

namespace kelmo::shell {

// The publisher when there is one, then the second dot-separated segment
// of the identifier.
std::vector<std::string> installer_language_candidates(std::optional<std::string_view> publisher,
                                                       std::string_view identifier);

// The last whitespace-separated word of reg's output, when it is an
// unsigned 32-bit decimal number (an optional "+", then digits).
std::optional<std::uint32_t> last_number_word(std::string_view output);

// "fa", "en", "ar" or "" for a Windows language identifier.
std::string ui_language_of(std::uint32_t language_id);

// Runs reg for each candidate; the first whose answer ends in a number
// decides. Every failure passes to the next candidate, and finally to "".
std::string read_installer_language(const fw::AppDescription& description);

}  // namespace kelmo::shell
