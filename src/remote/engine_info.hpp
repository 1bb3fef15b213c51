// What the engine says about itself, as the page receives it.
#pragma once

#include <string_view>

#include <nlohmann/json.hpp>

namespace kelmo::remote {

// The first line of `output` that begins with "{" (leading white space
// aside), read as one JSON object (an empty one when there is none or it
// does not parse), with `installed` true and, unless `service` is true,
// `id` null: the engine's id means nothing while its service is not there.
nlohmann::json engine_info_from_output(std::string_view output);

}  // namespace kelmo::remote
