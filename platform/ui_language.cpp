/*
 * Turns a POSIX locale name into a Windows language identifier by cutting out its language code,
 * folding it to lower case and searching a fixed table.
 */
#include "platform/ui_language.hpp"

#include <string>
#include <utility>

namespace platform {
namespace {

constexpr std::uint16_t default_sublanguage = 0x01;
constexpr std::uint16_t english_united_states = 0x0409;

// ISO 639-1 codes and their Windows primary languages, by code.
constexpr std::pair<std::string_view, std::uint16_t> primary_languages[] = {
    {"af", 0x36}, {"am", 0x5e}, {"ar", 0x01}, {"az", 0x2c}, {"be", 0x23}, {"bg", 0x02},
    {"bn", 0x45}, {"bs", 0x1a}, {"ca", 0x03}, {"cs", 0x05}, {"cy", 0x52}, {"da", 0x06},
    {"de", 0x07}, {"el", 0x08}, {"en", 0x09}, {"es", 0x0a}, {"et", 0x25}, {"eu", 0x2d},
    {"fa", 0x29}, {"fi", 0x0b}, {"fr", 0x0c}, {"ga", 0x3c}, {"gl", 0x56}, {"he", 0x0d},
    {"hi", 0x39}, {"hr", 0x1a}, {"hu", 0x0e}, {"hy", 0x2b}, {"id", 0x21}, {"is", 0x0f},
    {"it", 0x10}, {"ja", 0x11}, {"ka", 0x37}, {"kk", 0x3f}, {"ko", 0x12}, {"ku", 0x92},
    {"lt", 0x27}, {"lv", 0x26}, {"mk", 0x2f}, {"ms", 0x3e}, {"nb", 0x14}, {"nl", 0x13},
    {"nn", 0x14}, {"no", 0x14}, {"pl", 0x15}, {"ps", 0x63}, {"pt", 0x16}, {"ro", 0x18},
    {"ru", 0x19}, {"sk", 0x1b}, {"sl", 0x24}, {"sq", 0x1c}, {"sr", 0x1a}, {"sv", 0x1d},
    {"tg", 0x28}, {"th", 0x1e}, {"tr", 0x1f}, {"uk", 0x22}, {"ur", 0x20}, {"uz", 0x43},
    {"vi", 0x2a}, {"zh", 0x04},
};

// Without a separator find_first_of gives npos and substr then takes the whole text, so "en" stays
// "en".
std::string language_code(std::string_view locale) {
  // "fa_IR.UTF-8@euro": the language is everything before the territory,
  // the code set and the modifier.
  std::string code(locale.substr(0, locale.find_first_of("_.@-")));
  for (char& c : code) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + ('a' - 'A'));
  }
  return code;
}

}  // namespace

// Puts the sublanguage above the 10 primary bits: "fa_IR.UTF-8" becomes "fa", found as 0x29, and
// (0x01 << 10) | 0x29 gives 0x0429. The territory is lost, and codes that share a primary number,
// such as "hr" and "sr" (0x1a), give the same identifier.
std::uint16_t language_id_of_locale(std::string_view locale) {
  const std::string code = language_code(locale);
  for (const auto& [iso_code, primary] : primary_languages) {
    if (iso_code == code) return static_cast<std::uint16_t>((default_sublanguage << 10) | primary);
  }
  // Codes are compared whole, so "fil" ends here instead of matching "fi".
  return english_united_states;
}

}  // namespace platform
