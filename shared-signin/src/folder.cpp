/*
 * Derives the sign-in folder from the environment and keeps the time of the last sign-out as
 * decimal text in a file there. Reading turns a missing or malformed marker into 0, and writing
 * starts from what reading gives, so a damaged marker is simply replaced by a fresh time. Nothing
 * is cached: each call looks at the environment, the clock or the file again.
 */
#include "shared-signin/src/folder.hpp"

#include <charconv>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>

#include "text/unicode.hpp"
#include "text/utf8.hpp"

namespace kelmo::shared_signin {
namespace {

// The marker holds one number; anything far longer is not a marker.
constexpr std::size_t marker_read_limit = 4096;

// The view points into the environment's own storage, so it must be used before the variable is
// changed. Unset and empty look the same to callers.
std::string_view environment_value(const char* name) {
  const char* value = std::getenv(name);
  return value == nullptr ? std::string_view() : std::string_view(value);
}

std::filesystem::path temporary_folder() {
  std::error_code error;
  auto folder = std::filesystem::temp_directory_path(error);
  return error ? std::filesystem::path("/tmp") : folder;
}

bool is_digits(std::string_view text) {
  if (text.empty()) return false;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
  }
  return true;
}

// from_chars takes a minus but no plus, so the plus is removed by hand: "+5" gives 5, while "+-5"
// fails the digit check. A number beyond 64 bits gives nothing.
std::optional<std::int64_t> parse_signed_decimal(std::string_view text) {
  // One optional sign, then digits only.
  const bool plus = !text.empty() && text.front() == '+';
  if (plus) text.remove_prefix(1);
  const bool minus = !plus && !text.empty() && text.front() == '-';
  if (!is_digits(minus ? text.substr(1) : text)) return std::nullopt;
  std::int64_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

}  // namespace

std::int64_t now_ms() {
  const auto since_epoch = std::chrono::system_clock::now().time_since_epoch();
  const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(since_epoch).count();
  return ms > 0 ? static_cast<std::int64_t>(ms) : 0;
}

std::uint32_t home_hash(std::string_view bytes) {
  std::uint32_t hash = 0x84222325u;
  for (char c : bytes) {
    // Without the cast a byte from 0x80 up could be sign-extended and change the upper bits of the
    // hash.
    hash ^= static_cast<unsigned char>(c);
    hash *= 0x1b3u;
  }
  return hash;
}

std::filesystem::path signin_dir() {
  const std::string_view chosen = environment_value(std::string(signin_dir_variable).c_str());
  if (!chosen.empty()) return std::filesystem::path(std::string(chosen));

  const std::string_view runtime = environment_value("XDG_RUNTIME_DIR");
  const std::filesystem::path base =
      runtime.empty() ? temporary_folder() : std::filesystem::path(std::string(runtime));

  std::string_view home = environment_value("HOME");
  // A home that is not UTF-8 is hashed like an unset one.
  if (!kelmo::text::is_utf8(home)) home = {};
  char name[32];
  std::snprintf(name, sizeof name, "kelmo-signin-%08x", static_cast<unsigned>(home_hash(home)));
  return base / name;
}

std::int64_t read_signed_out_at(const std::filesystem::path& dir) {
  std::ifstream file(dir / signed_out_marker_name, std::ios::binary);
  if (!file) return 0;
  // One byte more than the limit is asked for, so that an overlong file shows itself by its size
  // instead of being cut and parsed.
  std::string text(marker_read_limit + 1, '\0');
  file.read(text.data(), static_cast<std::streamsize>(text.size()));
  // Reaching the end early is normal here and does not set bad(); gcount then tells the real
  // length.
  if (file.bad()) return 0;
  text.resize(static_cast<std::size_t>(file.gcount()));
  if (text.size() > marker_read_limit || !kelmo::text::is_utf8(text)) return 0;
  return parse_signed_decimal(kelmo::text::trim_white_space(text)).value_or(0);
}

void write_signed_out_at(const std::filesystem::path& dir) {
  std::error_code ignored;
  std::filesystem::create_directories(dir, ignored);
  const std::int64_t now = now_ms();
  // Two's-complement step, so the largest value wraps and `now` wins.
  const auto after_previous =
      static_cast<std::int64_t>(static_cast<std::uint64_t>(read_signed_out_at(dir)) + 1u);
  // With 5000 stored and a clock at 4000 this gives 5001; with 3000 stored it gives 4000. The old
  // value has to be read before the stream below opens, because trunc empties the file.
  const std::int64_t value = after_previous > now ? after_previous : now;
  std::ofstream file(dir / signed_out_marker_name, std::ios::binary | std::ios::trunc);
  file << value;
}

}  // namespace kelmo::shared_signin
