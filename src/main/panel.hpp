// The built-in panel address of this build, the start address a run takes,
// and the display name of its windows. Which app the panel address names is
// each family's own gate.
#pragma once

#include <cstdint>
#include <expected>
#include <span>
#include <string>
#include <string_view>

#include "framework/core/url.hpp"
#include "kelmo/build_settings.hpp"

namespace kelmo::shell {

// Fixed when the program is built; nothing at run time changes it.
inline constexpr std::string_view panel_url = build::panel_url;

// The first real argument (after the program path) when it is an https
// address on the panel address's host, unchanged; else the panel address.
std::string choose_start_address(std::span<const std::string> arguments,
                                 std::string_view panel_address = panel_url);

// The title of the splash, main and offline pages, in Persian when the
// primary language of `ui_language` (a Windows language identifier) is.
std::string app_display_name(std::uint16_t ui_language);
// The same, for the user's own interface language.
std::string app_display_name();

// Why an address is not an https address on the panel address's host.
enum class PanelHostRefusal { no_panel, bad_address, foreign_host };

// `address`, parsed, when it is an https address with the host of
// `panel_address`, the hosts compared as the URL parser writes them.
std::expected<fw::Url, PanelHostRefusal> https_on_panel_host(
    std::string_view address, std::string_view panel_address = panel_url);

// Whether `address` is such an address.
bool is_https_on_panel_host(std::string_view address, std::string_view panel_address = panel_url);

}  // namespace kelmo::shell
