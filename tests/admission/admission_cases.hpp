// Random page calls for the admission run, and the answer each should get,
// worked out from the capability's rules alone, never from the code that
// admits:
// - the command is one of the 148 granted names: the 56 own commands and
//   the framework's core default set;
// - the window label is "main", or begins with "kelmo-battle-" or
//   "private-" (case counts);
// - the page is the program's local page (the "app" scheme on its host
//   "localhost"), or an https page on the default port whose host ends in
//   "." + the platform domain;
// - a call from a child frame is judged by the frame's own address.
// Addresses are put together from pieces whose meaning is known (what each
// piece of a host stands for once the address is read as browsers read
// it), so the oracle knows the host, scheme and port of every address it
// makes, however it is spelt.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "kelmo/build_settings.hpp"

namespace kelmo::admission {

inline constexpr std::string_view platform_domain = kelmo::build::platform_domain;

// The own commands: the 53 the dispatcher serves and the three it does not.
inline const std::vector<std::string_view> own_commands = {"fm_list",
                                                           "fm_copy",
                                                           "fm_move",
                                                           "fm_open",
                                                           "tts_stop",
                                                           "pty_kill",
                                                           "fm_roots",
                                                           "fm_props",
                                                           "fm_trash",
                                                           "fm_mkdir",
                                                           "tts_speak",
                                                           "pty_spawn",
                                                           "pty_write",
                                                           "fm_rename",
                                                           "fm_search",
                                                           "sysmon_run",
                                                           "pty_shells",
                                                           "pty_resize",
                                                           "fm_preview",
                                                           "sysmon_kill",
                                                           "sysmon_gpus",
                                                           "fm_new_file",
                                                           "tts_available",
                                                           "kelmo_rd_info",
                                                           "sysmon_startup",
                                                           "kelmo_rd_start",
                                                           "sysmon_snapshot",
                                                           "sysmon_services",
                                                           "sysmon_priority",
                                                           "kelmo_gate_open",
                                                           "kelmo_gate_show",
                                                           "kelmo_app_ready",
                                                           "kelmo_window_ctl",
                                                           "sysmon_processes",
                                                           "kelmo_open_window",
                                                           "kelmo_signin_mint",
                                                           "kelmo_update_begin",
                                                           "kelmo_update_chunk",
                                                           "sysmon_app_windows",
                                                           "kelmo_fendal_begin",
                                                           "kelmo_fendal_chunk",
                                                           "kelmo_signin_share",
                                                           "kelmo_signin_state",
                                                           "kelmo_fendal_cancel",
                                                           "kelmo_fendal_launch",
                                                           "kelmo_signin_forget",
                                                           "kelmo_update_install",
                                                           "kelmo_fendal_install",
                                                           "kelmo_open_app_window",
                                                           "kelmo_rd_new_password",
                                                           "kelmo_rd_set_password",
                                                           "kelmo_fendal_installed",
                                                           "kelmo_signin_forget_here",
                                                           "lumo_devtools",
                                                           "lumo_private_window",
                                                           "lumo_set_options"};

struct Facility {
  std::string_view name;
  std::vector<std::string_view> granted;
  std::vector<std::string_view> not_granted;  // a few that the default set leaves out
};

// The core default set: application facts, events, images, menus, paths,
// closing a resource handle, tray icons; of webviews and windows only the
// queries and the two toggles.
inline const std::vector<Facility> core = {
    {"app",
     {"version", "name", "framework_version", "identifier", "bundle_type",
      "supports_multiple_windows", "register_listener", "remove_listener"},
     {"app_hide", "app_show", "set_app_theme", "default_window_icon", "remove_data_store"}},
    {"event", {"listen", "unlisten", "emit", "emit_to"}, {}},
    {"image", {"new", "from_bytes", "from_path", "rgba", "size"}, {}},
    {"menu",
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
     {}},
    {"path",
     {"resolve_directory", "resolve", "normalize", "join", "dirname", "extname", "basename",
      "is_absolute"},
     {}},
    {"resources", {"close"}, {}},
    {"tray",
     {"new", "get_by_id", "remove_by_id", "set_icon", "set_menu", "set_tooltip", "set_title",
      "set_visible", "set_temp_dir_path", "set_icon_as_template", "set_icon_with_as_template",
      "set_show_menu_on_left_click"},
     {}},
    {"webview",
     {"get_all_webviews", "webview_position", "webview_size", "internal_toggle_devtools"},
     {"create_webview", "set_webview_size", "webview_close", "clear_all_browsing_data"}},
    {"window",
     {"get_all_windows",    "scale_factor",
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
     {"close", "create", "destroy", "show", "hide", "set_size", "set_focus", "toggle_maximize",
      "maximize", "set_always_on_top", "set_title", "start_dragging"}},
};

inline std::string core_name(std::string_view facility, std::string_view command) {
  return "plugin:" + std::string(facility) + "|" + std::string(command);
}

inline const std::set<std::string>& granted_commands() {
  static const std::set<std::string> names = [] {
    std::set<std::string> all(own_commands.begin(), own_commands.end());
    for (const Facility& facility : core)
      for (const std::string_view command : facility.granted)
        all.insert(core_name(facility.name, command));
    return all;
  }();
  return names;
}

// One piece of an address as written, and what it stands for once read:
// nothing when it makes the whole address unreadable.
struct Piece {
  std::string_view written;
  std::optional<std::string_view> meaning;
};

// Labels of a host under a special scheme: case folds, percent escapes
// decode, international labels become Punycode, full-width letters plain.
inline constexpr std::array<Piece, 24> host_labels = {{
    {"app", "app"},
    {"APP", "app"},
    {"ApP", "app"},
    {"x", "x"},
    {"kelmo", "kelmo"},
    {"KELMO", "kelmo"},
    {"Kelmo", "kelmo"},
    {"io", "io"},
    {"IO", "io"},
    {"globepanel", "globepanel"},
    {"evil", "evil"},
    {"kelmoio", "kelmoio"},
    {"kelmo-io", "kelmo-io"},
    {"%6Belmo", "kelmo"},
    {"%4B%45LMO", "kelmo"},
    {"\xC3\x84pp", "xn--pp-uia"},
    {"%C3%84pp", "xn--pp-uia"},
    {"xn--pp-uia", "xn--pp-uia"},
    {"\xEF\xBD\x8B"
     "elmo",
     "kelmo"},
    {"", ""},
    {"a b", std::nullopt},
    {"a%00b", std::nullopt},
    {"xn--", std::nullopt},
    {"a^b", std::nullopt},
}};

// What separates labels: a dot, however it is written.
inline constexpr std::array<Piece, 6> host_dots = {{
    {".", "."},
    {".", "."},
    {"%2E", "."},
    {"%2e", "."},
    {"\xE3\x80\x82", "."},  // ideographic full stop
    {"\xEF\xBC\x8E", "."},  // full-width full stop
}};

// Whole hosts that are addresses, not names.
inline constexpr std::array<Piece, 6> address_hosts = {{
    {"127.0.0.1", "127.0.0.1"},
    {"0x7f.1", "127.0.0.1"},
    {"[::1]", "[::1]"},
    {"[0:0::1]", "[::1]"},
    {"1.2.3.4.5", std::nullopt},
    {"foo.123", std::nullopt},
}};

// Hosts under the local scheme, which is not special: its host is taken as
// written, case and escapes included.
inline constexpr std::array<std::string_view, 8> local_scheme_hosts = {
    "localhost",  "localhost",   "LOCALHOST", "Localhost",
    "localhost.", "local%68ost", "127.0.0.1", "app.kelmo.io"};

struct Scheme {
  std::string_view written;
  std::string_view meaning;
};
inline constexpr std::array<Scheme, 12> schemes = {{
    {"https", "https"},
    {"https", "https"},
    {"https", "https"},
    {"https", "https"},
    {"HTTPS", "https"},
    {"HtTpS", "https"},
    {"http", "http"},
    {"wss", "wss"},
    {"ftp", "ftp"},
    {"app", "app"},
    {"APP", "app"},
    {"foo", "foo"},
}};

// The slashes after the scheme: special schemes take any run of slashes
// and backslashes.
inline constexpr std::array<std::string_view, 4> special_slashes = {"//", "//", "\\\\", "///"};
inline constexpr std::array<std::string_view, 6> userinfos = {"",     "",       "user@",
                                                              "u:p@", "a%40b@", "app.kelmo.io@"};

struct Port {
  std::string_view written;
  std::optional<int> meaning;  // -1: the scheme's default; nothing: unreadable
};
inline constexpr std::array<Port, 9> ports = {{
    {"", -1},
    {"", -1},
    {"", -1},
    {":", -1},
    {":443", 443},
    {":0443", 443},
    {":8443", 8443},
    {":80", 80},
    {":65536", std::nullopt},
}};
inline constexpr std::array<std::string_view, 8> tails = {
    "",
    "/",
    "/index.html",
    "/app/file-manager?standalone=1&sv=1.0.0.4",
    "/..//x?q=https://x.kelmo.io",
    "/@evil.example",
    "#@evil.example",
    "?next=https://app.kelmo.io/"};

// What an address means for admission.
struct Address {
  std::string text;
  bool readable = true;
  std::string scheme;
  std::string host;
  int port = -1;  // -1: the scheme's default
};

struct Call {
  std::string command;
  std::string window_label;
  Address top;
  std::optional<Address> frame;  // the child frame that sent the call, if one did
};

class CallMaker {
 public:
  explicit CallMaker(std::uint64_t seed) : random_(seed) {}

  Call next() {
    Call call;
    call.command = command();
    call.window_label = label();
    call.top = address();
    if (pick(3) == 0) call.frame = address();
    return call;
  }

 private:
  std::size_t pick(std::size_t n) {
    return std::uniform_int_distribution<std::size_t>(0, n - 1)(random_);
  }
  template <class T, std::size_t N>
  const T& one_of(const std::array<T, N>& choices) {
    return choices[pick(N)];
  }

  std::string command() {
    const auto& granted = granted_commands();
    std::string name;
    switch (pick(4)) {
      case 0:
        name = own_commands[pick(own_commands.size())];
        break;
      case 1: {
        const Facility& facility = core[pick(core.size())];
        const bool grant = facility.not_granted.empty() || pick(2) == 0;
        const auto& list = grant ? facility.granted : facility.not_granted;
        name = core_name(facility.name, list[pick(list.size())]);
        break;
      }
      default:
        name = *std::next(granted.begin(), static_cast<std::ptrdiff_t>(pick(granted.size())));
        break;
    }
    // Near misses: a changed case, a blank, a letter short or one more.
    switch (pick(12)) {
      case 0:
        name[pick(name.size())] ^= 0x20;
        break;
      case 1:
        name += " ";
        break;
      case 2:
        name.pop_back();
        break;
      case 3:
        name.insert(0, pick(2) == 0 ? "plugin:" : "x");
        break;
      default:
        break;
    }
    return name;
  }

  std::string label() {
    static constexpr std::array<std::string_view, 3> admitted_stems = {"main", "kelmo-battle-",
                                                                       "private-"};
    static constexpr std::array<std::string_view, 16> stems = {
        "main",         "main",          "Main",     "MAIN",    "kelmo-battle-",
        "kelmo-battle", "Kelmo-battle-", "private-", "private", "Private-",
        "kelmo-game",   "splash",        "",         " main",   "mai",
        "private_"};
    static constexpr std::array<std::string_view, 7> ends = {"", "", "", "1", "x-y_z", "*", "main"};
    // Half the calls come from a window that may call, so that both
    // answers are common.
    const std::string_view stem = pick(2) == 0 ? one_of(admitted_stems) : one_of(stems);
    return std::string(stem) + std::string(one_of(ends));
  }

  Address address() {
    const Scheme& scheme = one_of(schemes);
    Address made;
    made.scheme = std::string(scheme.meaning);
    made.text = std::string(scheme.written) + ":";
    const bool special = made.scheme != "app" && made.scheme != "foo";
    made.text += special ? one_of(special_slashes) : "//";
    made.text += one_of(userinfos);
    if (!special) {
      const std::string_view host = one_of(local_scheme_hosts);
      made.text += host;
      made.host = std::string(host);
    } else if (pick(6) == 0) {
      const Piece& host = one_of(address_hosts);
      made.text += host.written;
      made.readable = host.meaning.has_value();
      made.host = std::string(host.meaning.value_or(""));
    } else {
      host_name(made);
    }
    const Port& port = one_of(ports);
    made.text += port.written;
    if (!port.meaning) made.readable = false;
    // The default port is the default, written or not.
    const int default_port = made.scheme == "https" || made.scheme == "wss" ? 443
                             : made.scheme == "http"                        ? 80
                             : made.scheme == "ftp"                         ? 21
                                                                            : -2;
    made.port = port.meaning.value_or(-1) == default_port ? -1 : port.meaning.value_or(-1);
    made.text += one_of(tails);
    return made;
  }

  // A host name of one to four labels, one of them at least not empty.
  void host_name(Address& made) {
    const std::size_t count = 1 + pick(4);
    bool any = false;
    for (std::size_t i = 0; i < count; ++i) {
      if (i > 0) {
        const Piece& dot = one_of(host_dots);
        made.text += dot.written;
        made.host += *dot.meaning;
      }
      const Piece& label = one_of(host_labels);
      made.text += label.written;
      if (!label.meaning) made.readable = false;
      made.host += label.meaning.value_or("");
      any = any || !label.written.empty();
    }
    // Mostly end in the platform domain itself, however spelt.
    if (pick(3) != 0) {
      made.text += pick(2) == 0 ? ".kelmo.io" : ".KELMO%2eIO";
      made.host += ".kelmo.io";
      any = true;
    }
    // "https:///x" would take the path for the host: keep one letter at least.
    if (!any) {
      made.text += "x";
      made.host += "x";
    }
  }

  std::mt19937_64 random_;
};

// The answer the rules give.
inline bool label_admitted(std::string_view label) {
  return label == "main" || label.starts_with("kelmo-battle-") || label.starts_with("private-");
}

inline bool page_admitted(const Address& page) {
  if (!page.readable) return false;
  if (page.scheme == "app" && page.host == "localhost") return true;
  const std::string suffix = "." + std::string(platform_domain);
  return page.scheme == "https" && page.port == -1 && page.host.ends_with(suffix);
}

inline bool admitted(const Call& call) {
  const Address& sender = call.frame ? *call.frame : call.top;
  return granted_commands().contains(call.command) && label_admitted(call.window_label) &&
         page_admitted(sender);
}

}  // namespace kelmo::admission
