/*
 * Answers the page calls that the framework serves itself. run_core_command finds the handler by
 * the full command name in a table built once; the handler reads its arguments, then asks the App,
 * a window or the path library, and answers JSON or a refusal text. Handlers read their arguments
 * before they act, so a refused call changes nothing. The App is passed in on each call and not
 * stored in the table. The state kept here is that table and the counter for listener ids; the
 * listeners themselves live in each window.
 */
#include "framework/core/core_commands.hpp"

#include <atomic>
#include <filesystem>
#include <functional>
#include <map>

#include "framework/core/app.hpp"
#include "framework/core/args.hpp"
#include "platform/places.hpp"

namespace fw {
namespace {

using nlohmann::json;
using Handler = std::function<CommandResult(App&, const Invoke&)>;

// The page API's names of the well-known folders, by the folders' ids.
constexpr std::pair<std::string_view, std::string_view> directory_ids[] = {
    {"desktop", "desktop"},  {"document", "documents"}, {"download", "downloads"},
    {"picture", "pictures"}, {"audio", "music"},        {"video", "videos"}};

// Goes through two tables: the page's name gives an id, and the id gives the folder's name under
// the home folder, so "audio" is looked up as "music". The path is put together without checking
// that it exists. A name absent from either table ends in the refusal.
Result<std::string> known_folder(std::string_view name) {
  if (name == "home") return platform::home_folder();
  if (name == "temp") return std::filesystem::temp_directory_path().string();
  for (const auto& [directory, id] : directory_ids) {
    if (directory != name) continue;
    for (const platform::WellKnownFolder& folder : platform::well_known_folders) {
      if (folder.id == id)
        return (std::filesystem::path(platform::home_folder()) / folder.folder_name).string();
    }
  }
  return fail("unknown folder: " + std::string(name));
}

// The shared pointer keeps the window object alive while the handler uses it, even if the App
// forgets the window meanwhile.
Result<std::shared_ptr<Window>> window_labelled(App& app, const std::string& label) {
  auto window = app.window(label);
  if (!window) return fail("no window labelled " + label);
  return window;
}

// Events: the page keeps its handlers and the window which of its documents
// listen for what, so that an event reaches only a document that asked for
// it through this call, admitted as every call is.
CommandResult event_listen(App& app, const Invoke& invoke) {
  static std::atomic<std::uint64_t> next_id{1};
  FW_TRY(event, arg<std::string>(invoke, "event"));
  FW_TRY(window, window_labelled(app, invoke.window_label));
  // One counter serves all windows and events, so two listeners never get the same id. The page
  // must send this id back as `eventId` to stop listening.
  const std::uint64_t id = next_id++;
  window->impl().listeners().add(invoke.document, event, id);
  return id;
}

CommandResult event_unlisten(App& app, const Invoke& invoke) {
  FW_TRY(event, arg<std::string>(invoke, "event"));
  FW_TRY(id, arg<std::uint64_t>(invoke, "eventId"));
  FW_TRY(window, window_labelled(app, invoke.window_label));
  // Uses the same three values that event_listen stored: the calling document, the event and the
  // id. The document comes from the call and not from an argument. The answer is null whatever was
  // found.
  window->impl().listeners().remove(invoke.document, event, id);
  return nullptr;
}

CommandResult event_emit(App& app, const Invoke& invoke) {
  FW_TRY(event, arg<std::string>(invoke, "event"));
  FW_TRY(payload, opt_arg<json>(invoke, "payload"));
  // A payload that was left out is sent as JSON null.
  app.emit(event, payload.value_or(nullptr));
  return nullptr;
}

CommandResult event_emit_to(App& app, const Invoke& invoke) {
  // Read first, so a call lacking both names is refused for `target`.
  FW_TRY(target, arg<std::string>(invoke, "target"));
  FW_TRY(event, arg<std::string>(invoke, "event"));
  FW_TRY(payload, opt_arg<json>(invoke, "payload"));
  if (!app.emit_to(target, event, payload.value_or(nullptr)))
    return fail("no window labelled " + target);
  return nullptr;
}

// Paths.
CommandResult path_resolve_directory(App&, const Invoke& invoke) {
  FW_TRY(directory, arg<std::string>(invoke, "directory"));
  FW_TRY(folder, known_folder(directory));
  FW_TRY(path, opt_arg<std::string>(invoke, "path"));
  // Works on the text alone: ".." is folded without looking at the disk, and symbolic links are
  // not followed.
  if (path) return (std::filesystem::path(folder) / *path).lexically_normal().string();
  return folder;
}

CommandResult path_resolve(App&, const Invoke& invoke) {
  FW_TRY(paths, arg<std::vector<std::string>>(invoke, "paths"));
  // Starting from the current directory makes the result absolute. With "/srv" current, "a" and
  // "../b" give "/srv/b"; an absolute part discards what came before it, so "a" and "/b" give
  // "/b".
  std::filesystem::path result = std::filesystem::current_path();
  for (const std::string& part : paths) result /= part;
  return result.lexically_normal().string();
}

CommandResult path_normalize(App&, const Invoke& invoke) {
  FW_TRY(path, arg<std::string>(invoke, "path"));
  // The library's normal form of an empty path is empty; the page gets the current directory's
  // name instead.
  if (path.empty()) return ".";
  return std::filesystem::path(path).lexically_normal().string();
}

CommandResult path_join(App&, const Invoke& invoke) {
  FW_TRY(paths, arg<std::vector<std::string>>(invoke, "paths"));
  // Starts empty, unlike path_resolve, so relative parts stay relative: "a", ".." and "b" give
  // "b".
  std::filesystem::path result;
  for (const std::string& part : paths) result /= part;
  return result.lexically_normal().string();
}

CommandResult path_dirname(App&, const Invoke& invoke) {
  FW_TRY(path, arg<std::string>(invoke, "path"));
  const std::filesystem::path parent = std::filesystem::path(path).parent_path();
  // A bare name such as "file" has no parent and is refused, while the root "/" is its own parent
  // and is answered.
  if (parent.empty()) return fail("the path has no parent: " + path);
  return parent.string();
}

CommandResult path_extname(App&, const Invoke& invoke) {
  FW_TRY(path, arg<std::string>(invoke, "path"));
  const std::string ext = std::filesystem::path(path).extension().string();
  // The library's extension includes the dot, so "a." yields just "." and is refused like a name
  // without one. ".profile" counts as having none, and "a.tar.gz" answers "gz".
  if (ext.size() < 2) return fail("the path has no extension: " + path);
  return ext.substr(1);
}

CommandResult path_basename(App&, const Invoke& invoke) {
  FW_TRY(path, arg<std::string>(invoke, "path"));
  FW_TRY(ext, opt_arg<std::string>(invoke, "ext"));
  std::string name = std::filesystem::path(path).filename().string();
  // A path that ends in a separator, such as "a/b/", has an empty last component.
  if (name.empty()) return fail("the path has no last component: " + path);
  // The ending is compared as given, dot included: "report.txt" with ".txt" gives "report", with
  // "txt" it gives "report.". A name that equals the ending is kept whole, so the answer is never
  // empty.
  if (ext && name.size() > ext->size() && name.ends_with(*ext))
    name.resize(name.size() - ext->size());
  return name;
}

CommandResult path_is_absolute(App&, const Invoke& invoke) {
  FW_TRY(path, arg<std::string>(invoke, "path"));
  return std::filesystem::path(path).is_absolute();
}

// Windows and webviews: queries of the calling window, or of `label`.
Result<std::shared_ptr<Window>> target_window(App& app, const Invoke& invoke) {
  FW_TRY(label, opt_arg<std::string>(invoke, "label"));
  return window_labelled(app, label.value_or(invoke.window_label));
}

// The handler keeps a view of `name` and lives in the static table, so the text must last as long
// as the program, as a literal does.
Handler window_fact(std::string_view name) {
  return [name](App& app, const Invoke& invoke) -> CommandResult {
    FW_TRY(window, target_window(app, invoke));
    std::optional<json> answer = window_fact_json(window->impl().facts(), name);
    // No answer at all means the fact is unknown and becomes a refusal; a JSON null is a real
    // answer and is passed on.
    if (!answer) return fail(not_provided_text(invoke.command));
    return *std::move(answer);
  };
}

CommandResult all_windows(App& app, const Invoke&) {
  json labels = json::array();
  for (const auto& window : app.windows()) labels.push_back(window->label());
  return labels;
}

// Each window is reported as one webview under the window's own label.
CommandResult all_webviews(App& app, const Invoke&) {
  json list = json::array();
  for (const auto& window : app.windows())
    list.push_back(json{{"label", window->label()}, {"windowLabel", window->label()}});
  return list;
}

CommandResult toggle_maximize(App& app, const Invoke& invoke) {
  FW_TRY(window, target_window(app, invoke));
  window->toggle_maximize();
  return nullptr;
}

// The application.
Handler constant(json value) {
  return [value = std::move(value)](App&, const Invoke&) -> CommandResult { return value; };
}

// Keeps a pointer to the member and reads it at call time, so the table can be built without an
// App.
Handler config_text(std::string AppConfig::*member) {
  return [member](App& app, const Invoke&) -> CommandResult {
    return app.description().config.*member;
  };
}

// Serves both register_listener and remove_listener: it checks that `event` is a text and records
// nothing.
CommandResult app_listener(App&, const Invoke& invoke) {
  FW_TRY_VOID(arg<std::string>(invoke, "event"));
  return nullptr;
}

CommandResult resource_close(App&, const Invoke& invoke) {
  // Read although no id can match, so that a malformed `rid` gets the argument text and not the
  // unknown-id one.
  FW_TRY(rid, arg<std::uint32_t>(invoke, "rid"));
  // This shell hands out no resource handles, so none can be closed.
  return fail("no resource with id " + std::to_string(rid));
}

// Keys must match the command text of a call exactly. A webview's position and size are answered
// from its window's inner position and inner size.
std::map<std::string, Handler> make_handlers() {
  std::map<std::string, Handler> handlers = {
      {"plugin:event|listen", event_listen},
      {"plugin:event|unlisten", event_unlisten},
      {"plugin:event|emit", event_emit},
      {"plugin:event|emit_to", event_emit_to},
      {"plugin:path|resolve_directory", path_resolve_directory},
      {"plugin:path|resolve", path_resolve},
      {"plugin:path|normalize", path_normalize},
      {"plugin:path|join", path_join},
      {"plugin:path|dirname", path_dirname},
      {"plugin:path|extname", path_extname},
      {"plugin:path|basename", path_basename},
      {"plugin:path|is_absolute", path_is_absolute},
      {"plugin:app|name", config_text(&AppConfig::product_name)},
      {"plugin:app|version", config_text(&AppConfig::version)},
      {"plugin:app|identifier", config_text(&AppConfig::identifier)},
      {"plugin:app|framework_version", constant(std::string(framework_version))},
      // Not installed from a package bundle: there is no bundle type.
      {"plugin:app|bundle_type", constant(nullptr)},
      {"plugin:app|supports_multiple_windows", constant(true)},
      {"plugin:app|register_listener", app_listener},
      {"plugin:app|remove_listener", app_listener},
      {"plugin:resources|close", resource_close},
      {"plugin:window|get_all_windows", all_windows},
      {"plugin:window|internal_toggle_maximize", toggle_maximize},
      {"plugin:webview|get_all_webviews", all_webviews},
      {"plugin:webview|webview_position", window_fact("inner_position")},
      {"plugin:webview|webview_size", window_fact("inner_size")},
  };
  // emplace leaves an existing row alone, so a fact that shares a name with a handler above would
  // not replace it.
  for (const std::string_view fact : window_fact_names())
    handlers.emplace("plugin:window|" + std::string(fact), window_fact(fact));
  return handlers;
}

}  // namespace

std::string not_provided_text(std::string_view command) {
  return "this shell does not provide " + std::string(command);
}

// Must name the same commands as the emitting rows of the table; a further emitting command has to
// be added in both places.
bool is_event_emit(std::string_view command) {
  return command == "plugin:event|emit" || command == "plugin:event|emit_to";
}

CommandResult run_core_command(App& app, const Invoke& invoke) {
  // Built on the first call, with initialization guarded by the language, and constant afterwards.
  static const std::map<std::string, Handler> handlers = make_handlers();
  auto it = handlers.find(invoke.command);
  // Also reached by commands that have permissions but no handler, such as those of the menu
  // facility.
  if (it == handlers.end()) return fail(not_provided_text(invoke.command));
  return it->second(app, invoke);
}

}  // namespace fw
