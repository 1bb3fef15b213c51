// The offline page filled with any display name, start address and status:
// the page is its template with each value escaped in place, so no value
// can open a tag, end the element it stands in or leave the script string
// it lands in; the page's script gets back exactly the start address.
#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <cstdint>
#include <string>

#include "src/main/offline_page.hpp"
#include "src/main/script_literal.hpp"
#include "tests/fuzz/fuzz_check.hpp"
#include "tests/fuzz/node_oracle.hpp"
#include "text/utf8.hpp"
#include "web/offline/offline_template.hpp"

namespace {

std::string escaped(std::string_view text) {
  std::string out;
  for (const char c : text) {
    if (c == '&')
      out += "&amp;";
    else if (c == '<')
      out += "&lt;";
    else if (c == '>')
      out += "&gt;";
    else if (c == '"')
      out += "&quot;";
    else
      out.push_back(c);
  }
  return out;
}

// What the page's script does with its string before navigating.
std::string unescaped(std::string text) {
  const std::pair<std::string_view, std::string_view> references[] = {
      {"&quot;", "\""}, {"&gt;", ">"}, {"&lt;", "<"}, {"&amp;", "&"}};
  for (const auto& [reference, character] : references) {
    for (std::size_t at = text.find(reference); at != std::string::npos;
         at = text.find(reference, at + character.size()))
      text.replace(at, reference.size(), character);
  }
  return text;
}

// The template with every marker replaced, left to right, in one pass.
std::string filled(std::string_view name, std::string_view caption, std::string_view literal) {
  const std::pair<std::string_view, std::string> fields[] = {
      {"{{display_name}}", escaped(name)},
      {"{{caption}}", escaped(caption)},
      {"{{start_address}}", std::string(literal)}};
  const std::string_view page = kelmo::offline_page_template();
  std::string out;
  for (std::size_t at = 0; at < page.size();) {
    bool replaced = false;
    for (const auto& [marker, value] : fields) {
      if (page.substr(at).starts_with(marker)) {
        out += value;
        at += marker.size();
        replaced = true;
        break;
      }
    }
    if (!replaced) out.push_back(page[at++]);
  }
  return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzedDataProvider in(data, size);
  const int status = in.ConsumeIntegral<int>();
  const std::string name = in.ConsumeRandomLengthString(256);
  const std::string address = in.ConsumeRemainingBytesAsString();
  const std::string page = kelmo::shell::offline_page_html(name, address, status);
  const std::string report =
      "name " + kelmo::fuzz::shown(name) + ", address " + kelmo::fuzz::shown(address);

  // Escaped values hold no "<", ">" or quote: the page has exactly the tags
  // of its template, and each value stays in the element it was put in.
  const std::string literal = kelmo::shell::script_string_literal(escaped(address));
  FUZZ_CHECK(page == filled(name, kelmo::shell::offline_caption(status), literal), report);
  const auto tags = [](std::string_view text) { return std::count(text.begin(), text.end(), '<'); };
  FUZZ_CHECK(tags(page) == tags(kelmo::offline_page_template()), report);

  // The script string reads back, through the page's own undoing of the
  // four references, to the start address.
  const nlohmann::json read = kelmo::fuzz::ask_node("literal", {literal});
  FUZZ_CHECK(read.value("ok", false), report + " -> " + read.dump());
  FUZZ_CHECK(unescaped(kelmo::fuzz::from_hex(read["value"].get<std::string>())) ==
                 kelmo::text::lossy_utf8(address),
             report);
  return 0;
}
