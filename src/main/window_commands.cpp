#include "src/main/window_commands.hpp"

#include <algorithm>
#include <functional>
#include <map>

#include "framework/core/app.hpp"
#include "framework/core/args.hpp"
#include "framework/core/url.hpp"
#include "platform/own_executable.hpp"
#include "platform/process.hpp"
#include "src/main/calling_window.hpp"
#include "src/main/page_scripts.hpp"
#include "src/main/panel.hpp"

namespace kelmo::shell {
namespace {

bool is_label_character(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
         c == '_';
}

// The panel address and the page address, parsed, when the page is an https
// page on the panel's host; else the text to refuse with.
struct PanelTexts {
  std::string no_panel;
  std::string bad_address;
  std::string foreign_host;
};
fw::Result<fw::Url> panel_page_address(std::string_view url, const PanelTexts& texts) {
  auto page = https_on_panel_host(url);
  if (page) return *std::move(page);
  switch (page.error()) {
    case PanelHostRefusal::no_panel:
      return fw::fail(texts.no_panel);
    case PanelHostRefusal::bad_address:
      return fw::fail(texts.bad_address);
    case PanelHostRefusal::foreign_host:
      break;
  }
  return fw::fail(texts.foreign_host);
}

const PanelTexts open_window_texts{"kelmo_open_window: no panel address",
                                   "kelmo_open_window: bad address",
                                   "kelmo_open_window: foreign host refused"};
// These two refusals carry no command prefix: pages compare them as they are.
const PanelTexts open_app_window_texts{"kelmo_open_app_window: no panel address", "bad address",
                                       "foreign host refused"};

using WindowOp = std::function<void(fw::Window&, fw::Size)>;

const std::map<std::string, WindowOp, std::less<>>& window_ops() {
  static const std::map<std::string, WindowOp, std::less<>> ops{
      {"size",
       [](fw::Window& w, fw::Size size) {
         w.set_fullscreen(false);
         w.unmaximize();
         w.set_size(size);
         w.center();
       }},
      {"close", [](fw::Window& w, fw::Size) { w.close(); }},
      {"front",
       [](fw::Window& w, fw::Size) {
         w.show();
         w.focus();
       }},
      {"ontop", [](fw::Window& w, fw::Size) { w.set_always_on_top(true); }},
      {"notontop", [](fw::Window& w, fw::Size) { w.set_always_on_top(false); }},
      {"framed", [](fw::Window& w, fw::Size) { w.set_decorations(true); }},
      {"frameless", [](fw::Window& w, fw::Size) { w.set_decorations(false); }},
      {"maximize", [](fw::Window& w, fw::Size) { w.maximize(); }},
      {"minimize", [](fw::Window& w, fw::Size) { w.minimize(); }},
      {"fullscreen", [](fw::Window& w, fw::Size) { w.set_fullscreen(true); }},
  };
  return ops;
}

// Shows and focuses the window with `label`; false when there is none.
bool bring_forward(fw::App& app, const std::string& label) {
  auto existing = app.window(label);
  if (!existing) return false;
  existing->show();
  existing->focus();
  return true;
}

fw::Result<fw::Size> read_size(const fw::Invoke& invoke, const SizeLimits& limits) {
  FW_TRY(width, fw::opt_arg<double>(invoke, "width"));
  FW_TRY(height, fw::opt_arg<double>(invoke, "height"));
  return fw::Size{
      clamp_dimension(width, limits.default_width, limits.min_width, limits.max_width),
      clamp_dimension(height, limits.default_height, limits.min_height, limits.max_height)};
}

}  // namespace

std::uint32_t clamp_dimension(std::optional<double> value, double fallback, double low,
                              double high) {
  return static_cast<std::uint32_t>(std::min(std::max(value.value_or(fallback), low), high));
}

std::string sanitize_window_label(std::optional<std::string_view> label) {
  std::string kept;
  for (char c : label.value_or("")) {
    if (kept.size() == window_label_limit) break;
    if (is_label_character(c)) kept.push_back(c);
  }
  return kept.empty() ? std::string(default_panel_window_label) : kept;
}

fw::CommandResult kelmo_window_ctl(const fw::Invoke& invoke) {
  FW_TRY(op, fw::arg<std::string>(invoke, "op"));
  FW_TRY(size, read_size(invoke, window_ctl_size_limits));
  FW_TRY(window, calling_window(invoke));
  const auto& ops = window_ops();
  const auto found = ops.find(op);
  if (found == ops.end()) return fw::fail("kelmo_window_ctl: unknown op");
  found->second(*window, size);
  return nullptr;
}

fw::CommandResult kelmo_open_window(const fw::Invoke& invoke) {
  FW_TRY(url, fw::arg<std::string>(invoke, "url"));
  FW_TRY(size, read_size(invoke, open_window_size_limits));
  FW_TRY(label_arg, fw::opt_arg<std::string>(invoke, "label"));
  FW_TRY(title, fw::opt_arg<std::string>(invoke, "title"));
  FW_TRY(page, panel_page_address(url, open_window_texts));
  const std::string label = sanitize_window_label(label_arg);
  if (bring_forward(*invoke.app, label)) return nullptr;
  fw::WindowOptions options;
  options.label = label;
  options.url = page.href();
  options.title = title.value_or(std::string(default_window_title));
  options.inner_size = size;
  options.focused = true;
  options.init_scripts.push_back(panel_window_init_script());
  auto window = invoke.app->create_window(std::move(options));
  if (!window) {
    // Another call may have opened the label meanwhile: the page asked for
    // that window, so it comes forward.
    if (bring_forward(*invoke.app, label)) return nullptr;
    return fw::fail(window.error());
  }
  (*window)->focus();
  return nullptr;
}

fw::CommandResult open_app_window_with(std::string_view url, const std::filesystem::path& program) {
  FW_TRY(page, panel_page_address(url, open_app_window_texts));
  FW_TRY_VOID(platform::start_detached({program.string(), {page.href()}}));
  return nullptr;
}

fw::CommandResult kelmo_open_app_window(const fw::Invoke& invoke) {
  FW_TRY(url, fw::arg<std::string>(invoke, "url"));
  // Refusals come before the executable is looked for.
  FW_TRY_VOID(panel_page_address(url, open_app_window_texts));
  FW_TRY(program, platform::own_executable_path());
  return open_app_window_with(url, program);
}

}  // namespace kelmo::shell
