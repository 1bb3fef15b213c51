// The offline page's template, built into the program: {{display_name}}
// (twice), {{caption}} and {{start_address}} mark where its values go.
#pragma once

#include <string_view>

namespace kelmo {

std::string_view offline_page_template();

}  // namespace kelmo
