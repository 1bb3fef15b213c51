// The machine's temperature sensors, read afresh on each call.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace platform {

struct TemperatureReading {
  std::string label;
  double celsius = 0;
  std::optional<double> critical;
};

// Every sensor that gives a reading now; empty when none can be read.
std::vector<TemperatureReading> read_temperatures();

}  // namespace platform
