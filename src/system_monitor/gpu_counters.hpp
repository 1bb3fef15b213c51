// The Windows half of a GPU sampling cycle: one PowerShell run reads the GPU
// engine and adapter-memory performance counters and the video-controller
// records, which give every adapter that Windows counts (of any maker) its
// figures and set the GPU use of every process that the counters name.
#pragma once

#include <cstdint>
#include <stop_token>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace kelmo::system_monitor {

// Prints {e: engine rows, m: adapter-memory rows, v: video controllers} as
// compact JSON; errors are silenced, so a class that cannot be read is an
// empty array.
inline constexpr std::string_view gpu_counter_script =
    "$ErrorActionPreference='SilentlyContinue';[Console]::OutputEncoding=[Text.Encoding]::UTF8;"
    "$e=@(Get-CimInstance Win32_PerfFormattedData_GPUPerformanceCounters_GPUEngine | "
    "Select-Object Name,UtilizationPercentage);$m=@(Get-CimInstance "
    "Win32_PerfFormattedData_GPUPerformanceCounters_GPUAdapterMemory | Select-Object "
    "Name,DedicatedUsage,SharedUsage);$v=@(Get-CimInstance Win32_VideoController | Select-Object "
    "Name,DriverVersion,@{n='DriverDate';e={if($_.DriverDate){$_.DriverDate.ToString('yyyy-MM-"
    "dd')}}},AdapterRAM,PNPDeviceID);[pscustomobject]@{e=$e;m=$m;v=$v} | ConvertTo-Json -Depth 4 "
    "-Compress";

// Merges one counter report into the cycle's collections: NVIDIA entries
// whose name a controller carries get the Windows engine table and shared
// memory; every other adapter is appended as a "windows" entry; processes
// that the engine counters name get the counters' figure.
void merge_gpu_counter_report(const nlohmann::json& report, std::vector<nlohmann::json>& gpus,
                              nlohmann::json& procs, std::uint64_t total_memory);

// Runs the counter script and merges its report; output that is not JSON
// leaves both collections as they are.
void query_gpus(std::vector<nlohmann::json>& gpus, nlohmann::json& procs,
                std::uint64_t total_memory, std::stop_token stop = {});

}  // namespace kelmo::system_monitor
