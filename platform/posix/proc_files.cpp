/*
 * Reads a whole kernel text file into a string and picks lines, numbers, fields and keyed values
 * out of such text. The file readers build on each other: the number reader parses the first line,
 * which is cut from the whole text. The field splitter and the key lookup answer views into the
 * caller's text, which must outlive them.
 */
#include "platform/posix/proc_files.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>

namespace platform::posix {

// Plain reads: the kernel's files may refuse a read after the open
// succeeded, and their size is known only once read.
std::optional<std::string> read_text_file(const std::string& path) {
  const int descriptor = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (descriptor < 0) return std::nullopt;
  std::string text;
  char buffer[8192];
  while (true) {
    const ssize_t count = ::read(descriptor, buffer, sizeof buffer);
    if (count < 0 && errno == EINTR) continue;
    if (count < 0) {
      ::close(descriptor);
      return std::nullopt;
    }
    if (count == 0) break;
    text.append(buffer, static_cast<std::size_t>(count));
  }
  ::close(descriptor);
  return text;
}

std::optional<std::string> read_first_line(const std::string& path) {
  auto text = read_text_file(path);
  if (!text) return std::nullopt;
  // Without a line end, find gives npos and substr takes the whole text; an empty file gives an
  // empty line, not nothing.
  return text->substr(0, text->find('\n'));
}

std::optional<std::uint64_t> read_number_file(const std::string& path) {
  auto line = read_first_line(path);
  if (!line) return std::nullopt;
  return parse_unsigned(*line);
}

std::vector<std::string_view> split_fields(std::string_view text) {
  std::vector<std::string_view> fields;
  std::size_t at = 0;
  while (true) {
    at = text.find_first_not_of(" \t\n", at);
    if (at == std::string_view::npos) return fields;
    std::size_t end = text.find_first_of(" \t\n", at);
    if (end == std::string_view::npos) end = text.size();
    fields.push_back(text.substr(at, end - at));
    at = end;
  }
}

std::optional<std::uint64_t> parse_unsigned(std::string_view text) {
  std::uint64_t value = 0;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // Text after the digits is allowed: "4096 kB" gives 4096. A leading blank or sign, or a number
  // beyond 64 bits, gives nothing.
  if (error != std::errc() || end == text.data()) return std::nullopt;
  return value;
}

std::optional<std::string_view> key_value(std::string_view text, std::string_view key) {
  std::size_t at = 0;
  while (at < text.size()) {
    std::size_t end = text.find('\n', at);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(at, end - at);
    // Keys may be padded with blanks or tabs before the colon.
    if (line.starts_with(key)) {
      // Only blanks may stand between key and colon, so the key "read" does not match the line
      // "read_bytes: 5".
      std::size_t colon = line.find_first_not_of(" \t", key.size());
      if (colon != std::string_view::npos && line[colon] == ':') {
        std::string_view value = line.substr(colon + 1);
        std::size_t first = value.find_first_not_of(" \t");
        // A key without a value is answered as empty text, unlike a missing key, which gives
        // nothing.
        if (first == std::string_view::npos) return std::string_view();
        std::size_t last = value.find_last_not_of(" \t\r");
        return value.substr(first, last - first + 1);
      }
    }
    at = end + 1;
  }
  return std::nullopt;
}

}  // namespace platform::posix
