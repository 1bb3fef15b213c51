/*
 * Finds the home folder from the environment and names the single root of a POSIX file tree.
 */
#include "platform/places.hpp"

#include <glib.h>

#include <cstdlib>

#include "platform/file_facts.hpp"

namespace platform {

std::string home_folder() {
  for (const char* variable : {"USERPROFILE", "HOME"}) {
    const char* value = std::getenv(variable);
    if (!value) continue;
    // A set variable that is not valid UTF-8 ends the search; the next one is not tried.
    if (!g_utf8_validate(value, -1, nullptr)) return {};
    return value;
  }
  return {};
}

std::vector<std::string> drive_roots() {
  std::vector<std::string> roots;
  if (examine("/", Follow::yes)) roots.emplace_back("/");
  return roots;
}

}  // namespace platform
