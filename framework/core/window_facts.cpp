/*
 * Turns the facts a backend filled in into the JSON answer of one named window query. A constant
 * table pairs each name with a function pointer: window_fact_json searches it and calls the
 * function found, and window_fact_names lists the same table, so the two agree on which names
 * exist. An empty answer means the query is not provided, whereas JSON null is a real answer.
 */
#include "framework/core/window_facts.hpp"

#include <algorithm>
#include <array>

namespace fw {
namespace {

using nlohmann::json;
using Answer = std::optional<json>;

// A list made up of pairs that start with a string becomes a JSON object: 800 by 600 gives
// {"width": 800, "height": 600}.
json size_json(Size size) { return {{"width", size.width}, {"height", size.height}}; }
json position_json(Position position) { return {{"x", position.x}, {"y", position.y}}; }

json monitor_json(const std::optional<MonitorFacts>& monitor) {
  if (!monitor) return nullptr;
  return {{"name", monitor->name ? json(*monitor->name) : json(nullptr)},
          {"position", position_json(monitor->position)},
          {"size", size_json(monitor->size)},
          {"scaleFactor", monitor->scale_factor}};
}

// Each query reads one member of the facts.
template <auto member>
Answer plain(const WindowFacts& facts) {
  return facts.*member;
}
// The member is a template argument, so each instantiation is an ordinary function whose pointer
// fits in Query::answer.
template <Size WindowFacts::*member>
Answer size_of(const WindowFacts& facts) {
  return size_json(facts.*member);
}
template <Position WindowFacts::*member>
Answer position_of(const WindowFacts& facts) {
  return position_json(facts.*member);
}
template <std::optional<MonitorFacts> DisplayFacts::*member>
Answer monitor_of(const WindowFacts& facts) {
  // No display gives no answer at all; a display without such a monitor answers null through
  // monitor_json.
  if (!facts.display) return std::nullopt;
  return monitor_json((*facts.display).*member);
}
Answer theme_of(const WindowFacts& facts) { return facts.theme == Theme::dark ? "dark" : "light"; }
Answer monitors_of(const WindowFacts& facts) {
  if (!facts.display) return std::nullopt;
  // Starts as an array, so a display that lists no monitors answers [] and not null.
  json monitors = json::array();
  for (const MonitorFacts& monitor : facts.display->available)
    monitors.push_back(monitor_json(monitor));
  return monitors;
}

struct Query {
  std::string_view name;
  Answer (*answer)(const WindowFacts& facts);
};

constexpr std::array queries = {
    Query{"scale_factor", plain<&WindowFacts::scale_factor>},
    Query{"inner_position", position_of<&WindowFacts::inner_position>},
    Query{"outer_position", position_of<&WindowFacts::outer_position>},
    Query{"inner_size", size_of<&WindowFacts::inner_size>},
    Query{"outer_size", size_of<&WindowFacts::outer_size>},
    Query{"is_fullscreen", plain<&WindowFacts::is_fullscreen>},
    Query{"is_minimized", plain<&WindowFacts::is_minimized>},
    Query{"is_maximized", plain<&WindowFacts::is_maximized>},
    Query{"is_focused", plain<&WindowFacts::is_focused>},
    Query{"is_decorated", plain<&WindowFacts::is_decorated>},
    Query{"is_resizable", plain<&WindowFacts::is_resizable>},
    Query{"is_maximizable", plain<&WindowFacts::is_maximizable>},
    Query{"is_minimizable", plain<&WindowFacts::is_minimizable>},
    Query{"is_closable", plain<&WindowFacts::is_closable>},
    Query{"is_visible", plain<&WindowFacts::is_visible>},
    Query{"is_enabled", plain<&WindowFacts::is_enabled>},
    Query{"title", plain<&WindowFacts::title>},
    Query{"theme", theme_of},
    Query{"is_always_on_top", plain<&WindowFacts::is_always_on_top>},
    Query{"current_monitor", monitor_of<&DisplayFacts::current>},
    Query{"primary_monitor", monitor_of<&DisplayFacts::primary>},
    Query{"available_monitors", monitors_of},
};

}  // namespace

std::vector<std::string_view> window_fact_names() {
  std::vector<std::string_view> names;
  // The views point at string literals, so they stay valid after the vector is gone.
  for (const Query& query : queries) names.push_back(query.name);
  return names;
}

std::optional<json> window_fact_json(const WindowFacts& facts, std::string_view name) {
  // The match is exact and the first row wins, so a repeated name further down would never be
  // reached.
  const auto query = std::ranges::find(queries, name, &Query::name);
  if (query == queries.end()) return std::nullopt;
  return query->answer(facts);
}

}  // namespace fw
