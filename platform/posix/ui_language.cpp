#include <cstdlib>

#include "platform/ui_language.hpp"

namespace platform {

// The locale that decides the language of messages, in the order the C
// library itself consults the variables.
std::uint16_t user_default_ui_language() {
  for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* value = std::getenv(name);
    if (value != nullptr && *value != '\0') return language_id_of_locale(value);
  }
  return language_id_of_locale("");
}

}  // namespace platform
