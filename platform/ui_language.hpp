// The user's interface language as a Windows language identifier: the
// primary language in the low 10 bits, the sublanguage above them. The
// commands only ever look at the primary language (Persian is 0x29).
#pragma once

#include <cstdint>
#include <string_view>

namespace platform {

inline constexpr std::uint16_t primary_language_mask = 0x3FF;

// The language the user's session asks for.
std::uint16_t user_default_ui_language();

// The identifier of a POSIX locale name such as "fa_IR.UTF-8" or "en":
// its language code mapped to the Windows primary language with the
// default sublanguage. "C", "POSIX", an empty text and unknown languages
// give English (United States), the system's own default.
std::uint16_t language_id_of_locale(std::string_view locale);

}  // namespace platform
