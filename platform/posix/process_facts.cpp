/*
 * Gathers facts about processes from /proc: one function lists the ids, another fills a
 * ProcessFacts for one id. The stat file decides whether there is an answer at all; the io
 * counters are added where readable, and owner, arguments and executable only on request. A
 * process may end between two reads, so later parts can be missing from an answer.
 */
#include "platform/process_facts.hpp"

#include <dirent.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <memory>

#include "platform/posix/proc_files.hpp"

namespace platform {
namespace {

using posix::parse_unsigned;

ProcessStatus status_of(char state) {
  switch (state) {
    case 'R':
      return ProcessStatus::run;
    case 'S':
      return ProcessStatus::sleep;
    case 'D':
      return ProcessStatus::disk_sleep;
    case 'Z':
      return ProcessStatus::zombie;
    case 'T':
      return ProcessStatus::stop;
    case 't':
      return ProcessStatus::tracing;
    case 'X':
    case 'x':
      return ProcessStatus::dead;
    case 'I':
      return ProcessStatus::idle;
    case 'W':
      return ProcessStatus::waking;
    case 'K':
      return ProcessStatus::wake_kill;
    case 'P':
      return ProcessStatus::parked;
    case 'L':
      return ProcessStatus::lock_blocked;
    default:
      return ProcessStatus::unknown;
  }
}

// When the machine started, in Unix seconds, from the two clocks now.
double boot_time() {
  timespec real{}, since_boot{};
  ::clock_gettime(CLOCK_REALTIME, &real);
  ::clock_gettime(CLOCK_BOOTTIME, &since_boot);
  // The nanosecond difference may be negative, which the sum absorbs: 100.2 s less 40.7 s is 60 -
  // 0.5 = 59.5.
  return static_cast<double>(real.tv_sec - since_boot.tv_sec) +
         static_cast<double>(real.tv_nsec - since_boot.tv_nsec) / 1e9;
}

// Fields of /proc/<pid>/stat after the name, which is in parentheses and
// may itself hold blanks and parentheses.
bool read_stat(const std::string& folder, ProcessFacts& facts) {
  auto text = posix::read_text_file(folder + "/stat");
  if (!text) return false;
  std::size_t open = text->find('(');
  // Searched from the end, because the name may hold parentheses: "7 (a) b) S 1" gives the name
  // "a) b".
  std::size_t close = text->rfind(')');
  if (open == std::string::npos || close == std::string::npos || close < open) return false;
  facts.name = text->substr(open + 1, close - open - 1);
  auto fields = posix::split_fields(std::string_view(*text).substr(close + 1));
  // fields[0] is the state, the third field of the file.
  if (fields.size() < 22) return false;
  // `number` counts from 1 as in the whole file, so field 4 is fields[1], and the 22 entries
  // checked above reach field 24, the highest one used. A field that does not parse as unsigned
  // counts as 0.
  auto field = [&](std::size_t number) { return parse_unsigned(fields[number - 3]).value_or(0); };
  facts.status = fields[0].empty() ? ProcessStatus::unknown : status_of(fields[0][0]);
  std::uint64_t parent = field(4);
  // Parent 0 names no process, so ppid is then left as it was.
  if (parent != 0) facts.ppid = static_cast<std::uint32_t>(parent);
  static const double ticks = static_cast<double>(::sysconf(_SC_CLK_TCK));
  // User plus system time in clock ticks: 250 ticks at 100 per second give 2500 ms.
  facts.cpu_milliseconds =
      static_cast<std::uint64_t>(static_cast<double>(field(14) + field(15)) * 1000.0 / ticks);
  // Field 22 counts ticks since boot; adding the boot time makes it Unix seconds.
  facts.start_time =
      static_cast<std::uint64_t>(boot_time() + static_cast<double>(field(22)) / ticks);
  facts.virtual_memory = field(23);
  static const std::uint64_t page = static_cast<std::uint64_t>(::sysconf(_SC_PAGESIZE));
  // The resident size is in pages, unlike the virtual size in bytes: 3 pages of 4096 give 12288.
  facts.memory = field(24) * page;
  return true;
}

void read_io(const std::string& folder, ProcessFacts& facts) {
  auto text = posix::read_text_file(folder + "/io");
  // The kernel may refuse this file for another user's process; the counters then stay untouched.
  if (!text) return;
  if (auto value = posix::key_value(*text, "read_bytes"))
    facts.read_bytes = parse_unsigned(*value).value_or(0);
  if (auto value = posix::key_value(*text, "write_bytes"))
    facts.written_bytes = parse_unsigned(*value).value_or(0);
}

std::vector<std::string> read_arguments(const std::string& folder) {
  std::vector<std::string> arguments;
  auto text = posix::read_text_file(folder + "/cmdline");
  if (!text) return arguments;
  std::size_t at = 0;
  while (at < text->size()) {
    // A null byte ends each argument, so two in a row keep an empty argument; a last one without
    // it runs to the end of the text.
    std::size_t end = text->find('\0', at);
    if (end == std::string::npos) end = text->size();
    arguments.push_back(text->substr(at, end - at));
    at = end + 1;
  }
  return arguments;
}

std::optional<std::string> read_executable(const std::string& folder) {
  std::string target(4096, '\0');
  ssize_t length = ::readlink((folder + "/exe").c_str(), target.data(), target.size());
  if (length <= 0) return std::nullopt;
  // readlink writes no closing null, so its count alone sets the length.
  target.resize(static_cast<std::size_t>(length));
  return target;
}

}  // namespace

std::vector<std::uint32_t> running_process_ids() {
  std::vector<std::uint32_t> ids;
  std::unique_ptr<DIR, int (*)(DIR*)> folder(::opendir("/proc"), ::closedir);
  if (!folder) return ids;
  while (dirent* entry = ::readdir(folder.get())) {
    auto id = parse_unsigned(entry->d_name);
    // parse_unsigned is content with leading digits, so this second test is what drops a name such
    // as "12ab".
    if (id &&
        std::string_view(entry->d_name).find_first_not_of("0123456789") == std::string_view::npos)
      ids.push_back(static_cast<std::uint32_t>(*id));
  }
  return ids;
}

std::optional<ProcessFacts> read_process(std::uint32_t pid, ProcessDetails details) {
  const std::string folder = "/proc/" + std::to_string(pid);
  ProcessFacts facts;
  facts.pid = pid;
  if (!read_stat(folder, facts)) return std::nullopt;
  read_io(folder, facts);
  if (details.owner) {
    struct stat info {};
    if (::stat(folder.c_str(), &info) == 0) facts.owner = static_cast<std::uint32_t>(info.st_uid);
  }
  if (details.command_line) facts.arguments = read_arguments(folder);
  if (details.executable) facts.executable = read_executable(folder);
  return facts;
}

}  // namespace platform
