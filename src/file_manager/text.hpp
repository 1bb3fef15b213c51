// Text rules of the file commands: system bytes made into valid UTF-8, and
// the lower-casing that names and queries are compared by.
#pragma once

#include <string>
#include <string_view>

namespace kelmo::file_manager {

// `bytes` as UTF-8 text: every ill-formed sequence becomes U+FFFD, one per
// maximal subpart (the Unicode Standard's substitution practice).
std::string utf8_lossy(std::string_view bytes);
// The same for a text already owned: handed back unchanged when valid.
std::string utf8_lossy(std::string&& bytes);

// The full Unicode lower-case mapping of valid UTF-8 `text` (final sigma
// included), the same in every locale.
std::string lower_case(std::string_view text);

}  // namespace kelmo::file_manager
