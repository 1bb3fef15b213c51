#include "manifest/permissions.hpp"

#include <algorithm>

#include "framework/core/core_manifests.hpp"

namespace kelmo {

const std::vector<std::string>& own_commands() {
  static const std::vector<std::string> commands = [] {
    std::vector<std::string> names = {
        // file manager
        "fm_copy", "fm_list", "fm_mkdir", "fm_move", "fm_new_file", "fm_open", "fm_preview",
        "fm_props", "fm_rename", "fm_roots", "fm_search", "fm_trash",
        // gate and page ready
        "kelmo_app_ready", "kelmo_gate_open", "kelmo_gate_show",
        // app store
        "kelmo_fendal_begin", "kelmo_fendal_cancel", "kelmo_fendal_chunk", "kelmo_fendal_install",
        "kelmo_fendal_installed", "kelmo_fendal_launch",
        // windows
        "kelmo_open_app_window", "kelmo_open_window", "kelmo_window_ctl",
        // remote desktop
        "kelmo_rd_info", "kelmo_rd_new_password", "kelmo_rd_set_password", "kelmo_rd_start",
        // sign-in
        "kelmo_signin_forget", "kelmo_signin_forget_here", "kelmo_signin_mint",
        "kelmo_signin_share", "kelmo_signin_state",
        // self-update
        "kelmo_update_begin", "kelmo_update_chunk", "kelmo_update_install",
        // browser family: granted, but no dispatcher entry serves them
        "lumo_devtools", "lumo_private_window", "lumo_set_options",
        // terminal
        "pty_kill", "pty_resize", "pty_shells", "pty_spawn", "pty_write",
        // system monitor
        "sysmon_app_windows", "sysmon_gpus", "sysmon_kill", "sysmon_priority", "sysmon_processes",
        "sysmon_run", "sysmon_services", "sysmon_snapshot", "sysmon_startup",
        // speech
        "tts_available", "tts_speak", "tts_stop"};
    std::sort(names.begin(), names.end());
    return names;
  }();
  return commands;
}

fw::AclManifestMap build_acl_manifests() {
  fw::AclManifestMap map;
  fw::PermissionManifest own;
  fw::add_command_permissions(own, own_commands());
  map.emplace(std::string(app_manifest_name), std::move(own));
  fw::add_core_manifests(map);
  return map;
}

}  // namespace kelmo
