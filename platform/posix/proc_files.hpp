// Small readers of the kernel's /proc and /sys text files, shared by the
// POSIX system-monitor facts.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform::posix {

// The whole file, or nothing when it cannot be read.
std::optional<std::string> read_text_file(const std::string& path);

// The file's first line without its line end, or nothing.
std::optional<std::string> read_first_line(const std::string& path);

// The leading decimal number of the file, or nothing.
std::optional<std::uint64_t> read_number_file(const std::string& path);

// `text` split at runs of blanks and tabs.
std::vector<std::string_view> split_fields(std::string_view text);

// The decimal number `text` begins with, or nothing.
std::optional<std::uint64_t> parse_unsigned(std::string_view text);

// The value of the "Key:" line of a /proc key-value file, trimmed; the key
// may be padded before its colon, as /proc/cpuinfo pads it.
std::optional<std::string_view> key_value(std::string_view text, std::string_view key);

}  // namespace platform::posix
