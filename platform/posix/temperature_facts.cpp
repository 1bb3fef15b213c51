#include "platform/temperature_facts.hpp"

#include <filesystem>
#include <system_error>

#include "platform/posix/proc_files.hpp"

namespace platform {
namespace {

namespace fs = std::filesystem;

// The sensor files give thousandths of a degree.
std::optional<double> degrees(const fs::path& file) {
  auto line = posix::read_first_line(file.string());
  if (!line) return std::nullopt;
  const char* start = line->c_str();
  char* end = nullptr;
  long long value = std::strtoll(start, &end, 10);
  if (end == start) return std::nullopt;
  return static_cast<double>(value) / 1000.0;
}

}  // namespace

std::vector<TemperatureReading> read_temperatures() {
  std::vector<TemperatureReading> readings;
  std::error_code error;
  for (const auto& monitor : fs::directory_iterator("/sys/class/hwmon", error)) {
    const fs::path folder = monitor.path();
    const std::string chip = posix::read_first_line((folder / "name").string()).value_or("");
    std::error_code inner;
    for (const auto& file : fs::directory_iterator(folder, inner)) {
      const std::string name = file.path().filename().string();
      if (!name.starts_with("temp") || !name.ends_with("_input")) continue;
      const std::string sensor = name.substr(0, name.size() - 6);
      auto celsius = degrees(file.path());
      if (!celsius) continue;
      auto label = posix::read_first_line((folder / (sensor + "_label")).string());
      TemperatureReading reading;
      reading.label = label ? (chip.empty() ? *label : chip + " " + *label) : chip;
      if (reading.label.empty()) reading.label = sensor;
      reading.celsius = *celsius;
      reading.critical = degrees(folder / (sensor + "_crit"));
      readings.push_back(std::move(reading));
    }
  }
  return readings;
}

}  // namespace platform
