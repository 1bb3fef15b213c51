// The NVIDIA half of a GPU sampling cycle: the devices that nvidia-smi
// lists, and the GPU use of the processes on them.
#pragma once

#include <stop_token>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace kelmo::system_monitor {

inline constexpr std::string_view nvidia_device_query =
    "--query-gpu=index,name,utilization.gpu,memory.used,memory.total,temperature.gpu,driver_"
    "version,pci.bus_id,utilization.encoder,utilization.decoder";
inline constexpr std::string_view nvidia_device_format = "--format=csv,noheader,nounits";

// The lines of a program's output: each ends at a line feed (a carriage
// return before it dropped); text after the last line feed is a line when
// it is not empty.
std::vector<std::string_view> output_lines(std::string_view output);

// One NVIDIA GPU entry per CSV line of the device query that has at least 8
// fields; shorter lines (error messages among them) are skipped.
std::vector<nlohmann::json> nvidia_devices(std::string_view csv);

// Folds the per-process figures of `nvidia-smi pmon` output into `procs`
// (process id text to percent): a process listed on several devices keeps
// its highest figure, and no figure is below 0.
void merge_nvidia_processes(std::string_view pmon, nlohmann::json& procs);

// Runs the device query and, when it found a device, the process query.
void query_nvidia(std::vector<nlohmann::json>& gpus, nlohmann::json& procs, std::stop_token stop);

}  // namespace kelmo::system_monitor
