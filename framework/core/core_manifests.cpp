/*
 * Declares which commands each core facility has and which of them its default permission set
 * admits, and turns that into access-control manifests. make_facilities writes the lists,
 * core_facilities keeps them for the life of the program, and add_core_manifests derives one
 * manifest per facility plus a "core" manifest that gathers their defaults. Being listed here
 * gives a command its permissions, not an implementation: an admitted call still has to find a
 * handler in run_core_command, which otherwise answers that the shell does not provide it.
 */
#include "framework/core/core_manifests.hpp"

#include <algorithm>

namespace fw {
namespace {

using Names = std::vector<std::string>;

// The first list is what the default set admits; the second holds commands that exist but stay
// outside it. `name` is kept as a view, so it must outlive the static table, as the literals below
// do.
CoreFacility facility(std::string_view name, Names default_commands, const Names& other_commands) {
  // Copied, because the defaults are needed again as a list of their own. Duplicates are not
  // removed, so a command belongs in one of the two lists, not both.
  Names all = default_commands;
  all.insert(all.end(), other_commands.begin(), other_commands.end());
  // Sorts the combined list alone; the defaults keep their written order. For webview the full
  // list begins with "clear_all_browsing_data", the defaults with "get_all_webviews".
  std::sort(all.begin(), all.end());
  return CoreFacility{name, std::move(all), std::move(default_commands)};
}

// Moving a name from a second list to a first one admits it wherever the facility's default set,
// or that of "core", is granted. Names must match the part after the bar in the handler table's
// keys, or an admitted call finds no handler.
std::vector<CoreFacility> make_facilities() {
  std::vector<CoreFacility> list;
  list.push_back(facility("path",
                          {"resolve_directory", "resolve", "normalize", "join", "dirname",
                           "extname", "basename", "is_absolute"},
                          {}));
  // Emitting is part of the defaults, so a page granted them can send events to other windows too.
  // is_event_emit singles out the same two emitting commands.
  list.push_back(facility("event", {"listen", "unlisten", "emit", "emit_to"}, {}));
  // The defaults are queries, with one exception: "internal_toggle_maximize" changes the window.
  // The plain "toggle_maximize" is a separate command with its own permission and stands in the
  // second list with the other changes.
  list.push_back(facility("window", {"get_all_windows",    "scale_factor",
                                     "inner_position",     "outer_position",
                                     "inner_size",         "outer_size",
                                     "is_fullscreen",      "is_minimized",
                                     "is_maximized",       "is_focused",
                                     "is_decorated",       "is_resizable",
                                     "is_maximizable",     "is_minimizable",
                                     "is_closable",        "is_visible",
                                     "is_enabled",         "title",
                                     "current_monitor",    "primary_monitor",
                                     "monitor_from_point", "available_monitors",
                                     "cursor_position",    "theme",
                                     "is_always_on_top",   "activity_name",
                                     "scene_identifier",   "internal_toggle_maximize"},
                          {"center",
                           "close",
                           "create",
                           "destroy",
                           "hide",
                           "maximize",
                           "minimize",
                           "request_user_attention",
                           "set_always_on_bottom",
                           "set_always_on_top",
                           "set_background_color",
                           "set_badge_count",
                           "set_badge_label",
                           "set_closable",
                           "set_content_protected",
                           "set_cursor_grab",
                           "set_cursor_icon",
                           "set_cursor_position",
                           "set_cursor_visible",
                           "set_decorations",
                           "set_effects",
                           "set_enabled",
                           "set_focus",
                           "set_focusable",
                           "set_fullscreen",
                           "set_icon",
                           "set_ignore_cursor_events",
                           "set_max_size",
                           "set_maximizable",
                           "set_min_size",
                           "set_minimizable",
                           "set_overlay_icon",
                           "set_position",
                           "set_progress_bar",
                           "set_resizable",
                           "set_shadow",
                           "set_simple_fullscreen",
                           "set_size",
                           "set_size_constraints",
                           "set_skip_taskbar",
                           "set_theme",
                           "set_title",
                           "set_title_bar_style",
                           "set_visible_on_all_workspaces",
                           "show",
                           "start_dragging",
                           "start_resize_dragging",
                           "toggle_maximize",
                           "unmaximize",
                           "unminimize"}));
  // "internal_toggle_devtools" is in the default set but has no row in the handler table, so an
  // admitted call gets the not-provided text.
  list.push_back(
      facility("webview",
               {"get_all_webviews", "webview_position", "webview_size", "internal_toggle_devtools"},
               {"clear_all_browsing_data", "create_webview", "create_webview_window", "print",
                "reparent", "set_webview_auto_resize", "set_webview_background_color",
                "set_webview_focus", "set_webview_position", "set_webview_size", "set_webview_zoom",
                "webview_close", "webview_hide", "webview_show"}));
  // The eight defaults all have handlers; the others, such as "app_hide", can be named in
  // permissions but are not served.
  list.push_back(
      facility("app",
               {"version", "name", "framework_version", "identifier", "bundle_type",
                "supports_multiple_windows", "register_listener", "remove_listener"},
               {"app_show", "app_hide", "set_app_theme", "set_dock_visibility",
                "default_window_icon", "fetch_data_store_identifiers", "remove_data_store"}));
  list.push_back(facility("image", {"new", "from_bytes", "from_path", "rgba", "size"}, {}));
  list.push_back(facility("resources", {"close"}, {}));
  // Names may recur across facilities: "is_enabled" and "set_icon" also belong to window. They do
  // not clash, since each facility has its own manifest and the facility is part of the full
  // command name.
  list.push_back(facility("menu",
                          {"new",
                           "append",
                           "prepend",
                           "insert",
                           "remove",
                           "remove_at",
                           "items",
                           "get",
                           "popup",
                           "create_default",
                           "set_as_app_menu",
                           "set_as_window_menu",
                           "text",
                           "set_text",
                           "is_enabled",
                           "set_enabled",
                           "set_accelerator",
                           "set_as_windows_menu_for_nsapp",
                           "set_as_help_menu_for_nsapp",
                           "is_checked",
                           "set_checked",
                           "set_icon"},
                          {}));
  list.push_back(
      facility("tray",
               {"new", "get_by_id", "remove_by_id", "set_icon", "set_menu", "set_tooltip",
                "set_title", "set_visible", "set_temp_dir_path", "set_icon_as_template",
                "set_icon_with_as_template", "set_show_menu_on_left_click"},
               {}));
  return list;
}

}  // namespace

// Built on first use and then shared, so the reference, and references to its entries, stay valid
// until the program ends.
const std::vector<CoreFacility>& core_facilities() {
  static const std::vector<CoreFacility> facilities = make_facilities();
  return facilities;
}

// Facility "event" and command "listen" give the prefix followed by "event|listen". Neither part
// is checked, so an unknown name still gives a text.
std::string core_command_name(std::string_view facility, std::string_view command) {
  return std::string(core_command_prefix) + std::string(facility) + "|" + std::string(command);
}

// Entries already in the map under "core" or a "core:" facility name are replaced, others are left
// alone, so a second call gives the same result as one.
void add_core_manifests(AclManifestMap& map) {
  PermissionManifest core;
  // Starts empty and gains one entry per facility in the loop.
  core.default_set = PermissionSet{"default", "", {}};
  for (const CoreFacility& f : core_facilities()) {
    PermissionManifest manifest;
    // Gets the full list, not just the defaults, so that the commands outside the default set have
    // permissions as well.
    add_command_permissions(manifest, f.commands);
    PermissionSet defaults{"default", "", {}};
    // The default set names permissions, not commands, and holds just the "allow-" kind. A
    // facility's unlisted defaults are therefore not admitted by granting the set.
    for (const std::string& command : f.default_commands)
      defaults.permissions.push_back(permission_identifier("allow-", command));
    manifest.default_set = std::move(defaults);
    const std::string manifest_name = "core:" + std::string(f.name);
    // Refers to the facility's set by name and does not copy its permissions: "core" lists
    // "core:path:default", which in turn lists the path commands. A change to a facility's
    // defaults thus reaches "core" by itself.
    core.default_set->permissions.push_back(manifest_name + ":default");
    map.insert_or_assign(manifest_name, std::move(manifest));
  }
  // Stored last, because its default set is complete only after the loop and `core` is moved from
  // here.
  map.insert_or_assign("core", std::move(core));
}

}  // namespace fw
