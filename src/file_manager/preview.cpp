#include "src/file_manager/preview.hpp"

#include <algorithm>
#include <array>
#include <utility>

#include "platform/file_facts.hpp"
#include "platform/file_ops.hpp"
#include "platform/path_rules.hpp"
#include "text/base64.hpp"
#include "text/unicode.hpp"
#include "text/utf8.hpp"

namespace kelmo::file_manager {
namespace {

constexpr std::array<std::pair<std::string_view, std::string_view>, 15> media_types{{
    {"jpg", "image/jpeg"},
    {"jpeg", "image/jpeg"},
    {"png", "image/png"},
    {"gif", "image/gif"},
    {"webp", "image/webp"},
    {"avif", "image/avif"},
    {"bmp", "image/bmp"},
    {"svg", "image/svg+xml"},
    {"ico", "image/x-icon"},
    {"pdf", "application/pdf"},
    {"mp3", "audio/mpeg"},
    {"ogg", "audio/ogg"},
    {"wav", "audio/wav"},
    {"mp4", "video/mp4"},
    {"webm", "video/webm"},
}};

std::string lowered_extension(std::string_view path) {
  const auto name = platform::final_component(path);
  if (!name) return {};
  const auto extension = platform::extension_of(*name);
  return extension ? kelmo::text::lower_case(kelmo::text::lossy_utf8(*extension)) : std::string();
}

nlohmann::json kind_only(std::string_view kind) { return nlohmann::json{{"kind", kind}}; }

}  // namespace

std::optional<std::string_view> media_type_of(std::string_view extension) {
  for (const auto& [known, type] : media_types)
    if (known == extension) return type;
  return std::nullopt;
}

Result<nlohmann::json> preview_file(const std::string& path) {
  const auto facts = platform::examine(path, platform::Follow::yes);
  if (!facts) return std::unexpected(facts.error());
  if (const auto mime = media_type_of(lowered_extension(path))) {
    if (facts->size > media_size_limit) return kind_only("big");
    // One byte past the limit tells a file that grew since, or a device
    // that never ends, from one that fits.
    auto bytes = platform::read_up_to(path, media_size_limit + 1);
    if (!bytes) return std::unexpected(bytes.error());
    if (bytes->size() > media_size_limit) return kind_only("big");
    // Assigned, not listed: an initializer list would copy up to 16 MiB.
    nlohmann::json media(nlohmann::json::value_t::object);
    media["data"] = kelmo::text::base64_encode(*bytes);
    media["kind"] = "media";
    media["mime"] = *mime;
    return media;
  }
  const std::size_t wanted =
      static_cast<std::size_t>(std::min<std::uint64_t>(facts->size, text_window));
  auto bytes = platform::read_once(path, wanted);
  if (!bytes) return std::unexpected(bytes.error());
  const std::string_view tested = std::string_view(*bytes).substr(0, zero_test_window);
  if (tested.find('\0') != std::string_view::npos) return kind_only("binary");
  const bool truncated = bytes->size() < facts->size;
  nlohmann::json text(nlohmann::json::value_t::object);
  text["kind"] = "text";
  text["text"] = kelmo::text::lossy_utf8(std::move(*bytes));
  text["truncated"] = truncated;
  return text;
}

}  // namespace kelmo::file_manager
