#include "platform/temperature_facts.hpp"

#include <sensors/sensors.h>

#include <cstdlib>
#include <memory>
#include <mutex>

namespace platform {
namespace {

// The sensors library keeps one process-wide table; it is built afresh for
// each reading so that sensors that came or went since are seen.
std::mutex sensors_mutex;

std::optional<double> value_of(const sensors_chip_name* chip, const sensors_feature* feature,
                               sensors_subfeature_type type) {
  const sensors_subfeature* sub = ::sensors_get_subfeature(chip, feature, type);
  double value = 0;
  if (!sub || ::sensors_get_value(chip, sub->number, &value) != 0) return std::nullopt;
  return value;
}

std::string label_of(const sensors_chip_name* chip, const sensors_feature* feature) {
  std::unique_ptr<char, void (*)(void*)> label(::sensors_get_label(chip, feature), std::free);
  std::string prefix = chip->prefix ? chip->prefix : "";
  if (!label) return prefix;
  return prefix.empty() ? std::string(label.get()) : prefix + " " + label.get();
}

}  // namespace

std::vector<TemperatureReading> read_temperatures() {
  std::vector<TemperatureReading> readings;
  std::lock_guard lock(sensors_mutex);
  if (::sensors_init(nullptr) != 0) return readings;
  int chip_at = 0;
  while (const sensors_chip_name* chip = ::sensors_get_detected_chips(nullptr, &chip_at)) {
    int feature_at = 0;
    while (const sensors_feature* feature = ::sensors_get_features(chip, &feature_at)) {
      if (feature->type != SENSORS_FEATURE_TEMP) continue;
      auto celsius = value_of(chip, feature, SENSORS_SUBFEATURE_TEMP_INPUT);
      if (!celsius) continue;
      readings.push_back({label_of(chip, feature), *celsius,
                          value_of(chip, feature, SENSORS_SUBFEATURE_TEMP_CRIT)});
    }
  }
  ::sensors_cleanup();
  return readings;
}

}  // namespace platform
