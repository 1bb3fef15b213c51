/*
 * Takes paths apart and joins them purely as text, without asking the file system, so links and
 * ".." are not resolved. components_of turns a path into byte ranges, and final_component,
 * parent_path and starts_with_components work on those; extension_of and stem_of expect a single
 * name. Returned views point into the caller's text, which must outlive them.
 */
#include "platform/path_rules.hpp"

#include <vector>

namespace platform {
namespace {

enum class ComponentKind { root, current, parent, normal };

struct Component {
  ComponentKind kind;
  std::size_t begin;  // byte offsets into the path text
  std::size_t end;
};

// The components of a path by the POSIX rules: a leading root, a leading
// "." (only as the first component), ".." and normal names; empty segments
// and later "." segments vanish.
std::vector<Component> components_of(std::string_view path) {
  std::vector<Component> parts;
  std::size_t at = 0;
  if (!path.empty() && is_separator(path[0])) {
    parts.push_back({ComponentKind::root, 0, 1});
    while (at < path.size() && is_separator(path[at])) ++at;
  }
  while (at < path.size()) {
    std::size_t end = at;
    while (end < path.size() && !is_separator(path[end])) ++end;
    const std::string_view segment = path.substr(at, end - at);
    if (segment == "..") {
      parts.push_back({ComponentKind::parent, at, end});
    } else if (segment == ".") {
      if (at == 0) parts.push_back({ComponentKind::current, at, end});
    } else {
      parts.push_back({ComponentKind::normal, at, end});
    }
    at = end;
    while (at < path.size() && is_separator(path[at])) ++at;
  }
  return parts;
}

}  // namespace

bool is_separator(char c) { return c == '/'; }

std::optional<std::string_view> final_component(std::string_view path) {
  const std::vector<Component> parts = components_of(path);
  // "a/b/" answers "b", while "/", "a/.." and an empty path have no final name.
  if (parts.empty() || parts.back().kind != ComponentKind::normal) return std::nullopt;
  return path.substr(parts.back().begin, parts.back().end - parts.back().begin);
}

std::optional<std::string_view> parent_path(std::string_view path) {
  const std::vector<Component> parts = components_of(path);
  if (parts.empty() || parts.back().kind == ComponentKind::root) return std::nullopt;
  // A single relative component such as "a" has an empty parent, which differs from the missing
  // parent of "/".
  if (parts.size() == 1) return path.substr(0, 0);
  // Cutting at the end of the component before the last also drops the separators between them:
  // "/a//b/" gives "/a", and "/a" gives "/".
  return path.substr(0, parts[parts.size() - 2].end);
}

std::string join_path(std::string_view folder, std::string_view name) {
  std::string joined;
  joined.reserve(folder.size() + 1 + name.size());
  joined.append(folder);
  // An empty folder gets no separator, which would turn the relative "a" into "/a".
  if (!folder.empty() && !is_separator(folder.back())) joined.push_back(path_separator);
  joined.append(name);
  return joined;
}

std::string with_final_component(std::string_view path, std::string_view name) {
  if (!final_component(path)) return join_path(path, name);
  // A normal final component guarantees that parent_path has a value here.
  return join_path(*parent_path(path), name);
}

std::optional<std::string_view> extension_of(std::string_view name) {
  if (name == "..") return std::nullopt;
  const std::size_t dot = name.rfind('.');
  // A leading dot marks a hidden name, not an extension: ".profile" has none, while "a." has an
  // empty one.
  if (dot == std::string_view::npos || dot == 0) return std::nullopt;
  return name.substr(dot + 1);
}

std::string_view stem_of(std::string_view name) {
  if (!extension_of(name)) return name;
  return name.substr(0, name.rfind('.'));
}

bool starts_with_components(std::string_view path, std::string_view prefix) {
  const std::vector<Component> whole = components_of(path);
  const std::vector<Component> head = components_of(prefix);
  if (head.size() > whole.size()) return false;
  for (std::size_t i = 0; i < head.size(); ++i) {
    if (whole[i].kind != head[i].kind) return false;
    const std::string_view a = path.substr(whole[i].begin, whole[i].end - whole[i].begin);
    const std::string_view b = prefix.substr(head[i].begin, head[i].end - head[i].begin);
    // Whole components are compared, so "/ab" does not start with "/a", but "/a//b" starts with
    // "/a/b". Roots match by kind alone.
    if (whole[i].kind != ComponentKind::root && a != b) return false;
  }
  return true;
}

}  // namespace platform
