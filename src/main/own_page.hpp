// Which pages count as the application's own, the gate that shows the main
// window, and the page-ready signal that ends the splash.
#pragma once

#include <atomic>
#include <string_view>

#include "framework/core/invoke.hpp"
#include "src/main/panel.hpp"

namespace kelmo::shell {

inline constexpr std::string_view main_window_label = "main";
inline constexpr std::string_view gate_refusal_text = "gate: not the application's own page";
inline constexpr std::string_view ready_refusal_text = "ready: not the application's own page";
// The debug line (write_debug_line) of the moment the page first reports
// ready: what start-up timings end on.
inline constexpr std::string_view page_ready_debug_line = "page ready";

// A call from the main window whose sending document is a page of the local
// scheme, or an https page on the panel address's host. The document's own
// address is judged, never the window's current one: while the window loads
// an own page, the page still on screen keeps its own rights.
bool is_own_page(const fw::Invoke& call, std::string_view panel_address = panel_url);

// Set once by kelmo_app_ready, never cleared; the splash watchdog polls it.
std::atomic<bool>& page_ready();

// kelmo_gate_open and kelmo_gate_show: shows the calling window (no focus).
fw::CommandResult kelmo_gate_open(const fw::Invoke& invoke);
// kelmo_app_ready: sets page_ready; the first time, writes page_ready_debug_line.
fw::CommandResult kelmo_app_ready(const fw::Invoke& invoke);

}  // namespace kelmo::shell
