#include "framework/core/page_call.hpp"

#include <algorithm>
#include <string>

#include "framework/core/answer_text.hpp"
#include "framework/core/core_commands.hpp"
#include "framework/core/page_input.hpp"

namespace fw {
namespace {

using nlohmann::json;

bool all_digits(std::string_view text) {
  return !text.empty() && text.size() <= 15 &&
         std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Cuts `text` at the first line feed: answers the part before it and keeps
// the rest in `text`; nothing when there is no line feed.
std::optional<std::string_view> take_line(std::string_view& text) {
  const std::size_t end = text.find('\n');
  if (end == std::string_view::npos) return std::nullopt;
  const std::string_view line = text.substr(0, end);
  text.remove_prefix(end + 1);
  return line;
}

// The event named by the arguments of an emit, read without building
// anything below the arguments' own members; empty when it cannot be read.
std::string event_name_of(std::string_view args) {
  const json shallow = json::parse(
      args,
      [](int depth, json::parse_event_t event, json&) {
        const bool container =
            event == json::parse_event_t::object_start || event == json::parse_event_t::array_start;
        return !container || depth == 0;
      },
      false);
  if (!shallow.is_object()) return {};
  const auto event = shallow.find("event");
  return event != shallow.end() && event->is_string() ? event->get<std::string>() : std::string();
}

}  // namespace

std::optional<RawCall> split_call(std::string_view text) {
  RawCall call;
  auto document = take_line(text);
  auto href = take_line(text);
  auto id = take_line(text);
  auto name = take_line(text);
  if (!document || !href || !id || !name || !all_digits(*id)) return std::nullopt;
  call.document = *document;
  call.href = *href;
  call.id = *id;
  call.name = *name;
  call.args = text;
  return call;
}

Result<Invoke> read_call(const RawCall& raw, std::string_view window_label) {
  // A name that does not open as a string is refused unparsed: it could be
  // anything, nested arrays included.
  const json name = raw.name.starts_with('"') ? json::parse(raw.name, nullptr, false) : json();
  if (!name.is_string()) return fail("malformed page call: the command name is not a text");
  Invoke invoke;
  invoke.command = name.get<std::string>();
  // One level for the arguments object itself, then each argument's own.
  if (json_nests_deeper_than(raw.args, max_argument_depth + 1)) {
    if (is_event_emit(invoke.command)) {
      const std::string event = event_name_of(raw.args);
      if (!event.empty()) return fail(too_deep_payload_text(event));
    }
    return fail(too_deep_arguments_text(invoke.command));
  }
  invoke.args = json::parse(raw.args, nullptr, false);
  if (invoke.args.is_discarded())
    return fail("the arguments of " + invoke.command + " are not valid JSON");
  invoke.window_label = std::string(window_label);
  invoke.webview_label = std::string(window_label);
  // Every frame, the top one too, is judged by the address its own bridge
  // saw. Never the webview's address: WebKit changes that as soon as a
  // navigation starts, while the old document still runs and calls.
  invoke.page_url = std::string(raw.href);
  invoke.document = std::string(raw.document);
  return invoke;
}

std::string answer_envelope(std::string_view id, const CommandResult& result) {
  std::string text;
  if (!result) {
    text = "{\"id\":";
    text += id;
    text += ",\"err\":";
    append_json_string(text, result.error());
    text += '}';
    return text;
  }
  std::string before = "{\"id\":";
  before += id;
  before += ",\"ok\":";
  AnswerText answer = answer_text(*result, before);
  text = std::move(answer.text);
  if (!answer.tables.empty()) {
    text += ",\"tables\":";
    text += table_paths_text(answer.tables);
  }
  text += '}';
  return text;
}

}  // namespace fw
