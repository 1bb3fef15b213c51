// The page the main window shows in place of the webview's own error page
// when one of its navigations fails: a notice that the platform's server
// cannot be reached, a retry button, the error status, and a script that
// goes back to the start address every 10 seconds.
#pragma once

#include <string>
#include <string_view>

#include "framework/core/window.hpp"

namespace kelmo::shell {

// "&" "<" ">" and the double quote as HTML character references, in that
// order; single quotes stay.
std::string html_escape(std::string_view text);

// "کدِ خطا · error 12"
std::string offline_caption(int status);

// The template filled with the escaped values. The start address is also
// written as a script string, which the page's script turns back into the
// exact address before navigating to it.
std::string offline_page_html(std::string_view display_name, std::string_view start_address,
                              int status);

// Shows the offline page on every failed navigation of `window` that was
// not cancelled.
void install_offline_handler(fw::Window& window, std::string display_name,
                             std::string start_address);

}  // namespace kelmo::shell
