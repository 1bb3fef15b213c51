// The isolated-world bridge script (bridge.js), run in the bridge's isolated world.
#pragma once

#include <string_view>

namespace fw {

std::string_view gtk_bridge_script();

}  // namespace fw
