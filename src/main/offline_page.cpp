#include "src/main/offline_page.hpp"

#include <array>
#include <utility>

#include "src/main/script_literal.hpp"
#include "web/offline/offline_template.hpp"

namespace kelmo::shell {

std::string html_escape(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += "&quot;";
        break;
      default:
        out.push_back(c);
    }
  }
  return out;
}

std::string offline_caption(int status) {
  return "\u06A9\u062F\u0650 \u062E\u0637\u0627 \u00B7 error " + std::to_string(status);
}

std::string offline_page_html(std::string_view display_name, std::string_view start_address,
                              int status) {
  const std::string name = html_escape(display_name);
  const std::string caption = html_escape(offline_caption(status));
  // The script's string is inside a script element, where the browser
  // decodes no character references: the escaped text is written as a
  // script string and the page's script undoes the four references.
  const std::string address = script_string_literal(html_escape(start_address));
  const std::array<std::pair<std::string_view, const std::string*>, 3> fields{{
      {"{{display_name}}", &name},
      {"{{caption}}", &caption},
      {"{{start_address}}", &address},
  }};
  // One pass over the template, so that a value holding a marker's text is
  // never filled in again.
  const std::string_view page = kelmo::offline_page_template();
  std::string out;
  out.reserve(page.size() + 2 * name.size() + caption.size() + address.size());
  std::size_t at = 0;
  while (at < page.size()) {
    const std::size_t open = page.find("{{", at);
    if (open == std::string_view::npos) break;
    bool filled = false;
    for (const auto& [marker, value] : fields) {
      if (page.substr(open, marker.size()) == marker) {
        out.append(page.substr(at, open - at));
        out += *value;
        at = open + marker.size();
        filled = true;
        break;
      }
    }
    if (!filled) {
      out.append(page.substr(at, open + 2 - at));
      at = open + 2;
    }
  }
  out.append(page.substr(at));
  return out;
}

void install_offline_handler(fw::Window& window, std::string display_name,
                             std::string start_address) {
  window.on_navigation_failed(
      [display_name = std::move(display_name), start_address = std::move(start_address)](
          const fw::NavigationFailure& failure) -> std::optional<std::string> {
        if (failure.cancelled()) return std::nullopt;
        return offline_page_html(display_name, start_address, failure.status);
      });
}

}  // namespace kelmo::shell
