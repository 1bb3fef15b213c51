# kelmo_embed_text(SOURCE file.js FUNCTION name OUTPUT out.cpp)
# Writes a C++ file defining `std::string_view fw::<name>()` that answers the
# text of SOURCE, and re-runs the configuration whenever SOURCE changes.
function(kelmo_embed_text)
  cmake_parse_arguments(arg "" "SOURCE;FUNCTION;OUTPUT" "" ${ARGN})
  file(READ ${arg_SOURCE} text)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${arg_SOURCE})
  file(CONFIGURE OUTPUT ${arg_OUTPUT} @ONLY CONTENT
"// Generated from @arg_SOURCE@: do not edit.
#include <string_view>

namespace fw {

std::string_view @arg_FUNCTION@() {
  static constexpr std::string_view text = R\"embedded_text(@text@)embedded_text\";
  return text;
}

}  // namespace fw
")
endfunction()
