#include "src/main/panel.hpp"

#include "platform/ui_language.hpp"

namespace kelmo::shell {
namespace {

constexpr std::uint16_t persian_primary_language = 0x29;
constexpr std::string_view persian_display_name = "virirovoruz";
constexpr std::string_view english_display_name = "File Manager";

}  // namespace

std::expected<fw::Url, PanelHostRefusal> https_on_panel_host(std::string_view address,
                                                             std::string_view panel_address) {
  const auto panel = fw::parse_url(panel_address);
  if (!panel) return std::unexpected(PanelHostRefusal::no_panel);
  auto url = fw::parse_url(address);
  if (!url) return std::unexpected(PanelHostRefusal::bad_address);
  if (url->scheme != "https" || !url->has_authority || url->host.empty() ||
      url->host != panel->host)
    return std::unexpected(PanelHostRefusal::foreign_host);
  return *std::move(url);
}

bool is_https_on_panel_host(std::string_view address, std::string_view panel_address) {
  return https_on_panel_host(address, panel_address).has_value();
}

std::string choose_start_address(std::span<const std::string> arguments,
                                 std::string_view panel_address) {
  if (arguments.size() >= 2 && is_https_on_panel_host(arguments[1], panel_address))
    return arguments[1];
  return std::string(panel_address);
}

std::string app_display_name(std::uint16_t ui_language) {
  if ((ui_language & platform::primary_language_mask) == persian_primary_language)
    return std::string(persian_display_name);
  return std::string(english_display_name);
}

std::string app_display_name() { return app_display_name(platform::user_default_ui_language()); }

}  // namespace kelmo::shell
