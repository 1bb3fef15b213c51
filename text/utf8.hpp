// UTF-8 as the shell meets it: bytes from the system, from programs and from
// pages that should be UTF-8 but may not be. Ill-formed parts become U+FFFD,
// one per maximal subpart, as the Unicode Standard recommends.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace kelmo::text {

inline constexpr std::string_view replacement_character = "\xEF\xBF\xBD";

enum class Utf8Form { character, ill_formed, cut_off };

struct Utf8Sequence {
  Utf8Form form;
  // The whole character; for an ill-formed or cut-off one, its maximal
  // subpart (at least one byte), which one U+FFFD replaces.
  std::size_t length;
};

// What the bytes at `at` begin: a well-formed character, an ill-formed
// sequence, or the start of a character that the end of `bytes` cuts off.
Utf8Sequence utf8_sequence_at(std::string_view bytes, std::size_t at);

// The length of the well-formed character that starts at `at`, or 0 when
// none does.
std::size_t utf8_character_length(std::string_view bytes, std::size_t at);

// How many bytes from the start of `bytes` are well-formed UTF-8.
std::size_t valid_utf8_prefix(std::string_view bytes);

bool is_utf8(std::string_view bytes);

// `bytes` as valid UTF-8, each ill-formed part replaced.
std::string lossy_utf8(std::string_view bytes);
// The same for a text already owned: handed back unchanged when valid.
std::string lossy_utf8(std::string&& bytes);
// For literals, which would fit both of the above.
inline std::string lossy_utf8(const char* bytes) { return lossy_utf8(std::string_view(bytes)); }

// The code point of one well-formed character.
char32_t utf8_code_point(std::string_view character);

}  // namespace kelmo::text
