// The application description of this program, made once per process.
#pragma once

#include <memory>

#include "framework/core/app_description.hpp"

namespace kelmo {

// `assets` is the embedded asset table; it is kept behind the framework's
// asset interface.
fw::AppDescription generated_context(std::shared_ptr<const fw::AssetProvider> assets);

}  // namespace kelmo
