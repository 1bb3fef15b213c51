// What the preview pane shows of one file: a small media file whole, the
// beginning of any other file as text, or a word that it cannot be shown.
#pragma once

#include <cstddef>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

#include "src/file_manager/result.hpp"

namespace kelmo::file_manager {

inline constexpr std::size_t media_size_limit = 12582912;  // 12 MiB, inclusive
inline constexpr std::size_t text_window = 262144;         // 256 KiB
inline constexpr std::size_t zero_test_window = 8000;

// The media type of a lower-cased extension, when it is a media extension.
std::optional<std::string_view> media_type_of(std::string_view extension);

// The FilePreview of `path`: {data, kind "media", mime}, {kind "big"},
// {kind "binary"} or {kind "text", text, truncated}.
Result<nlohmann::json> preview_file(const std::string& path);

}  // namespace kelmo::file_manager
