/*
 * Runs nvidia-smi for its device list and then for its per-process use, and turns both texts into
 * JSON. Lines and fields are views into the captured output, while the entries built from them own
 * their text, so nothing refers to the output once it is gone. A line that does not fit is skipped
 * or gets default figures, and does not spoil the others.
 */
#include "src/system_monitor/nvidia_smi.hpp"

#include <algorithm>
#include <cmath>
#include <string>

#include "src/system_monitor/gpu_json.hpp"
#include "src/system_monitor/hidden_capture.hpp"
#include "src/system_monitor/number_text.hpp"
#include "text/unicode.hpp"
#include "text/utf8.hpp"

namespace kelmo::system_monitor {
namespace {

constexpr double bytes_per_mib = 1048576;

// Splits at each comma and keeps empty fields, so that a column keeps its index: "0, ,35" gives
// "0", "" and "35". An empty line gives one empty field.
std::vector<std::string_view> comma_fields(std::string_view line) {
  std::vector<std::string_view> fields;
  for (;;) {
    const std::size_t comma = line.find(',');
    fields.push_back(text::trim_white_space(line.substr(0, comma)));
    if (comma == std::string_view::npos) return fields;
    line.remove_prefix(comma + 1);
  }
}

// The fields of a line between runs of Unicode white space.
std::vector<std::string_view> blank_separated_fields(std::string_view line) {
  std::vector<std::string_view> fields;
  std::size_t start = std::string_view::npos;
  for (std::size_t at = 0; at < line.size();) {
    // A length of 0 counts as a non-blank byte and advances by one, so the walk ends on ill-formed
    // text too.
    const std::size_t character = text::utf8_character_length(line, at);
    const bool blank =
        character > 0 && text::is_white_space(text::utf8_code_point(line.substr(at, character)));
    const std::size_t length = std::max<std::size_t>(1, character);
    if (blank && start != std::string_view::npos) {
      fields.push_back(line.substr(start, at - start));
      start = std::string_view::npos;
    } else if (!blank && start == std::string_view::npos) {
      start = at;
    }
    at += length;
  }
  if (start != std::string_view::npos) fields.push_back(line.substr(start));
  return fields;
}

// A field read as a number, or `fallback` when it is none (or missing).
nlohmann::json number_or(const std::vector<std::string_view>& fields, std::size_t index,
                         nlohmann::json fallback, double scale = 1) {
  // The fallback covers a missing or unreadable field only. A field that reads as infinity or NaN
  // becomes null through figure() instead. The scale turns 512 MiB into 536870912 bytes.
  if (index >= fields.size()) return fallback;
  const auto number = parse_number(fields[index]);
  if (!number) return fallback;
  return figure(*number * scale);
}

// Fields 0 to 7 must exist, because the name, driver and location are read without a bounds check;
// the caller tests for that. The two codec columns, 8 and 9, may be missing and then count 0. An
// unreadable temperature is null, so it cannot pass for a real 0 degrees.
nlohmann::json device_entry(const std::vector<std::string_view>& fields) {
  const nlohmann::json util = number_or(fields, 2, 0);
  return {
      {"id", "nv" + std::string(fields[0])},
      {"vendor", "nvidia"},
      {"name", fields[1]},
      {"util", util},
      {"engines",
       {{"3D", util},
        {"VideoEncode", number_or(fields, 8, 0)},
        {"VideoDecode", number_or(fields, 9, 0)}}},
      {"ded_used", number_or(fields, 3, 0, bytes_per_mib)},
      {"ded_total", number_or(fields, 4, 0, bytes_per_mib)},
      {"temp", number_or(fields, 5, nullptr)},
      {"driver", fields[6]},
      {"location", fields[7]},
  };
}

}  // namespace

// The views point into `output`, which must outlive them. "a\r\n\nb" gives "a", "" and "b"; a
// final line feed adds no empty line.
std::vector<std::string_view> output_lines(std::string_view output) {
  std::vector<std::string_view> lines;
  while (!output.empty()) {
    const std::size_t end = output.find('\n');
    if (end == std::string_view::npos) {
      lines.push_back(output);
      break;
    }
    std::string_view line = output.substr(0, end);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    lines.push_back(line);
    output.remove_prefix(end + 1);
  }
  return lines;
}

std::vector<nlohmann::json> nvidia_devices(std::string_view csv) {
  std::vector<nlohmann::json> devices;
  for (const std::string_view line : output_lines(csv)) {
    const std::vector<std::string_view> fields = comma_fields(line);
    if (fields.size() >= 8) devices.push_back(device_entry(fields));
  }
  return devices;
}

void merge_nvidia_processes(std::string_view pmon, nlohmann::json& procs) {
  for (const std::string_view line : output_lines(pmon)) {
    if (line.starts_with('#')) continue;
    const std::vector<std::string_view> fields = blank_separated_fields(line);
    // Columns 1 and 3 hold the process id and its use: "0 1234 C 7" sets "1234" to 7. A row with
    // "-" in either column does not parse and is skipped.
    if (fields.size() < 4) continue;
    const auto pid = parse_process_id(fields[1]);
    const auto use = parse_number(fields[3]);
    if (!pid || !use) continue;
    // Writing the parsed id back gives one key per process, so "+12" and "12" meet at "12".
    // Figures of 12 and then 30 leave 30.
    const std::string key = std::to_string(*pid);
    // fmax takes the other figure when one is NaN; a missing one counts 0.
    procs[key] = figure(std::fmax(*use, number_field(procs, key)));
  }
}

void query_nvidia(std::vector<nlohmann::json>& gpus, nlohmann::json& procs, std::stop_token stop) {
  std::vector<nlohmann::json> devices = nvidia_devices(run_hidden_capture(
      "nvidia-smi", {std::string(nvidia_device_query), std::string(nvidia_device_format)}, stop));
  // A first run that failed or was stopped printed nothing, so the second program is not started.
  if (devices.empty()) return;
  for (nlohmann::json& device : devices) gpus.push_back(std::move(device));
  merge_nvidia_processes(run_hidden_capture("nvidia-smi", {"pmon", "-c", "1", "-s", "u"}, stop),
                         procs);
}

}  // namespace kelmo::system_monitor
