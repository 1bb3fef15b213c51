/*
 * Gathers processor, memory, load, uptime, host and system facts from /proc, /sys, the os-release
 * file and a few C library calls. Each reader takes a fresh snapshot and keeps nothing between
 * calls. A fact that cannot be read comes back as an empty optional or list, while load and uptime
 * fall back to zeros, which a caller cannot tell from an idle or just started machine.
 */
#include "platform/machine_facts.hpp"

#include <dirent.h>
#include <sys/utsname.h>
#include <unistd.h>

#include <charconv>
#include <cmath>
#include <memory>
#include <set>
#include <utility>

#include "platform/posix/proc_files.hpp"

namespace platform {
namespace {

using posix::parse_unsigned;

// One "cpu" line of /proc/stat: idle and I/O wait are the idle share.
CpuTimes cpu_times_of(const std::vector<std::string_view>& fields) {
  CpuTimes times;
  std::uint64_t idle = 0;
  // user nice system idle iowait irq softirq steal; guest time is inside user.
  for (std::size_t at = 1; at < fields.size() && at <= 8; ++at) {
    std::uint64_t value = parse_unsigned(fields[at]).value_or(0);
    times.total += value;
    if (at == 4 || at == 5) idle += value;
  }
  // For "cpu 100 0 50 800 50" total is 1000 and idle is 850, so busy is 150. idle sums some of the
  // values already in total, so it is never the larger of the two.
  times.busy = times.total - idle;
  return times;
}

std::string unquoted(std::string_view value) {
  // The length test keeps a lone quote character from counting as both its own opening and closing
  // quote. Backslash escapes inside the quotes stay as they are.
  if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
      value.back() == value.front())
    value = value.substr(1, value.size() - 2);
  return std::string(value);
}

// The value of KEY= in /etc/os-release.
std::optional<std::string> os_release(std::string_view key) {
  auto text = posix::read_text_file("/etc/os-release");
  // The second file is tried only when the first cannot be read, not when the first merely lacks
  // the key.
  if (!text) text = posix::read_text_file("/usr/lib/os-release");
  if (!text) return std::nullopt;
  std::string_view rest(*text);
  while (!rest.empty()) {
    std::size_t end = rest.find('\n');
    std::string_view line = rest.substr(0, end);
    // Testing for '=' right after the key keeps VERSION from matching a VERSION_ID= line; the
    // length test comes first so that the index is in range.
    if (line.size() > key.size() && line.starts_with(key) && line[key.size()] == '=')
      return unquoted(line.substr(key.size() + 1));
    if (end == std::string_view::npos) break;
    rest.remove_prefix(end + 1);
  }
  return std::nullopt;
}

std::optional<utsname> system_names() {
  utsname names{};
  if (::uname(&names) != 0) return std::nullopt;
  return names;
}

}  // namespace

std::optional<CpuTimesReading> read_cpu_times() {
  auto text = posix::read_text_file("/proc/stat");
  if (!text) return std::nullopt;
  CpuTimesReading reading;
  bool found_all = false;
  std::string_view rest(*text);
  // The processor lines stand at the top of /proc/stat, so the first line of another kind ends the
  // reading.
  while (rest.starts_with("cpu")) {
    std::size_t end = rest.find('\n');
    auto fields = posix::split_fields(rest.substr(0, end));
    // The bare "cpu" line is the sum over all processors; "cpu0", "cpu1" and so on go into the
    // list in file order.
    if (!fields.empty() && fields[0] == "cpu") {
      reading.all = cpu_times_of(fields);
      found_all = true;
    } else if (!fields.empty()) {
      reading.each.push_back(cpu_times_of(fields));
    }
    if (end == std::string_view::npos) break;
    rest.remove_prefix(end + 1);
  }
  if (!found_all) return std::nullopt;
  return reading;
}

std::vector<CpuDescription> describe_cpus() {
  std::vector<CpuDescription> cpus;
  auto text = posix::read_text_file("/proc/cpuinfo");
  if (!text) return cpus;
  std::string_view rest(*text);
  // Blocks are separated by blank lines, one per logical processor.
  while (!rest.empty()) {
    std::size_t end = rest.find("\n\n");
    std::string_view block = rest.substr(0, end);
    // Only blocks with a "processor" key count, as some architectures add a block about the whole
    // machine.
    if (posix::key_value(block, "processor")) {
      CpuDescription cpu;
      std::string_view brand = posix::key_value(block, "model name").value_or("");
      cpu.brand = std::string(brand);
      if (auto mhz = posix::key_value(block, "cpu MHz")) {
        // from_chars reads the dot the way the kernel writes it, whatever
        // the process's numeric locale.
        double value = 0;
        std::from_chars(mhz->data(), mhz->data() + mhz->size(), value);
        // The fraction is cut off: 2893.412 is stored as 2893. Text that does not parse leaves
        // value at 0, and mhz is then not set.
        if (std::isfinite(value) && value > 0) cpu.mhz = static_cast<std::uint64_t>(value);
      }
      cpus.push_back(std::move(cpu));
    }
    if (end == std::string_view::npos) break;
    rest.remove_prefix(end + 2);
  }
  return cpus;
}

std::optional<std::uint32_t> physical_core_count() {
  std::unique_ptr<DIR, int (*)(DIR*)> folder(::opendir("/sys/devices/system/cpu"), ::closedir);
  if (!folder) return std::nullopt;
  // Hardware threads of one core share a core id, and core ids repeat between packages, so the set
  // holds pairs of both. Two packages of four cores with two threads each have 16 folders but give
  // 8 pairs.
  std::set<std::pair<std::uint64_t, std::uint64_t>> cores;
  while (dirent* entry = ::readdir(folder.get())) {
    std::string_view name = entry->d_name;
    // Neighbours such as cpufreq and cpuidle share the prefix but have no number after it.
    if (!name.starts_with("cpu") || !parse_unsigned(name.substr(3))) continue;
    const std::string topology = "/sys/devices/system/cpu/" + std::string(name) + "/topology/";
    auto package = posix::read_number_file(topology + "physical_package_id");
    auto core = posix::read_number_file(topology + "core_id");
    if (package && core) cores.emplace(*package, *core);
  }
  if (cores.empty()) return std::nullopt;
  return static_cast<std::uint32_t>(cores.size());
}

std::optional<MemoryFigures> read_memory() {
  auto text = posix::read_text_file("/proc/meminfo");
  if (!text) return std::nullopt;
  // The kernel's "kB" here means 1024 bytes, so 2048 becomes 2097152. A missing line gives 0, the
  // same as a machine without swap gives for its swap keys.
  auto kibibytes = [&](std::string_view key) -> std::uint64_t {
    auto value = posix::key_value(*text, key);
    return value ? parse_unsigned(*value).value_or(0) * 1024 : 0;
  };
  MemoryFigures memory;
  memory.total = kibibytes("MemTotal");
  memory.available = kibibytes("MemAvailable");
  memory.swap_total = kibibytes("SwapTotal");
  memory.swap_free = kibibytes("SwapFree");
  return memory;
}

std::vector<double> load_figures() {
  std::vector<double> figures(3, 0.0);
  double read[3] = {};
  // Fewer than three samples count as a failure, so the result is three real figures or three
  // zeros, never a mixture.
  if (::getloadavg(read, 3) == 3) figures.assign(read, read + 3);
  return figures;
}

std::uint64_t uptime_seconds() {
  auto line = posix::read_first_line("/proc/uptime");
  if (!line) return 0;
  return parse_unsigned(*line).value_or(0);
}

std::optional<std::string> host_name() {
  char name[256] = {};
  // The last byte is held back and stays zero, so the name is terminated even if the call cuts it
  // short without a terminator.
  if (::gethostname(name, sizeof name - 1) != 0 || name[0] == '\0') return std::nullopt;
  return std::string(name);
}

std::optional<std::string> architecture_word() {
  auto names = system_names();
  if (!names) return std::nullopt;
  std::string_view machine = names->machine;
  if (machine == "x86_64" || machine == "amd64") return "x86_64";
  if (machine == "aarch64" || machine == "arm64") return "arm64";
  // The exact test for "arm64" has to come before this prefix test, which would also match it.
  if (machine.starts_with("arm")) return "arm";
  // Matches i386, i486, i586 and i686.
  if (machine.size() == 4 && machine[0] == 'i' && machine.substr(2) == "86") return "x86";
  if (machine.starts_with("mips")) return "mips";
  if (machine.starts_with("ppc") || machine.starts_with("powerpc")) return "powerpc";
  if (machine == "ia64") return "ia64";
  if (machine == "alpha") return "alpha";
  return std::nullopt;
}

OsFacts os_facts() {
  OsFacts facts;
  auto names = system_names();
  facts.name = names ? names->sysname : "Linux";
  if (names) facts.kernel = std::string(names->release);
  facts.long_name = os_release("PRETTY_NAME");
  if (auto version = os_release("VERSION_ID")) {
    auto major = parse_unsigned(*version);
    // A number beyond 32 bits is dropped rather than cut down to a wrong version.
    if (major && *major <= UINT32_MAX) facts.major_version = static_cast<std::uint32_t>(*major);
  }
  return facts;
}

}  // namespace platform
