// The platform's rules for path texts: separators, the final component, the
// parent and joining. Paths are never made absolute or canonical here; these
// are pure text operations.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace platform {

// The separator that the platform puts between components.
inline constexpr char path_separator = '/';

// Whether `c` separates components (POSIX: only "/").
bool is_separator(char c);

// The last normal component of `path`; trailing separators and "." do not
// count. A path ending in the root or in ".." has none, nor has "" or ".".
std::optional<std::string_view> final_component(std::string_view path);

// `path` with its final component removed and the trailing separators of the
// rest dropped (a root keeps its separator). Absent when nothing is left to
// remove: the root and the empty path. A single relative name gives "".
std::optional<std::string_view> parent_path(std::string_view path);

// `folder` and `name` with one separator between them, unless `folder` is
// empty or already ends in one.
std::string join_path(std::string_view folder, std::string_view name);

// `path` with its final component replaced by `name`; a path without a final
// component gets `name` appended.
std::string with_final_component(std::string_view path, std::string_view name);

// The extension of a final component: the text after its last dot. None for
// a name without a dot, a name whose only dot is its first character, "..".
std::optional<std::string_view> extension_of(std::string_view name);

// The name without its extension and dot (the whole name when it has none).
std::string_view stem_of(std::string_view name);

// Whether `prefix` names `path` itself or a folder above it, compared by
// whole components ("/a" is a prefix of "/a/b", not of "/ab").
bool starts_with_components(std::string_view path, std::string_view prefix);

}  // namespace platform
