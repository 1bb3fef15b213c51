// The sysmon_gpus command: the latest figures of the GPU sampler.
#pragma once

#include "framework/core/invoke.hpp"

namespace kelmo::system_monitor {

// {}
fw::CommandResult sysmon_gpus(const fw::Invoke& invoke);

}  // namespace kelmo::system_monitor
